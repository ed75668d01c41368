#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// One alpha for a whole subtree (multiplied with the groups above), and whether the subtree takes
// input: `interactable` false disables the selectables in it, `blocksRaycasts` false lets
// pointers pass through its graphics. An alpha of 0 still blocks pointers, as in Unity.
class CanvasGroup final : public UIBehaviour {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Ignores the groups above for alpha and input.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
