#pragma once
#include "engine/math/Vec2.h"

// The player's finger on the play field: the primary pointer while it is held down, unless its
// press began over the user interface (a press on a button never moves or fires the cannon).
// The press that starts a run through the menu is the exception: the menu hands it over to
// the field (AdoptPress), so that one swipe starts the run and steers the cannon.
class FieldFinger {
  public:
    // True while such a finger is down; `screen` gets its position in screen pixels.
    static bool Held(engine::Vec2& screen);
    // The press held now, if any, counts as a finger on the field until it is lifted.
    static void AdoptPress();
    // Forgets an adopted press (tests, stage changes).
    static void Reset();

  private:
    static inline bool _adopted = false;
    static inline int _adoptedFinger = -1;
    static inline engine::Vec2 _adoptedPress;
};
