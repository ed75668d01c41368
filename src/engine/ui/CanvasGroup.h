#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// One alpha for a whole subtree (multiplied with the groups above), and whether the subtree takes
// input: `interactable` false disables the selectables in it, `blocksRaycasts` false lets
// pointers pass through its graphics. An alpha of 0 still blocks pointers, as in Unity.
class CanvasGroup final : public UIBehaviour {
  public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    // Ignores the groups above for alpha and input.
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
