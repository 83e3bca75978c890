#pragma once
// One recycled cell of a ScrollRegion: the entry it shows (`index`), the grid
// row it occupies, and the two events its list raises: the index changed (the
// cell redraws its entry) and the cell was clicked (a touch that did not drag).
// Each event runs its run-time listeners and the method named in the template
// on the cell's own object (BreedButton's "OnButtonIndexChanged", ...).
#include "engine/scene/Component.h"
#include "engine/ui/Signal.h"

#include <cstdint>
#include <string>

namespace zorbel {

class ScrollRegion;

class NibGeneric : public engine::Component {
    ENGINE_COMPONENT(NibGeneric, engine::Component)

public:
    enum class nib_type_t : int32_t { achievements = 0, breed_button = 1, journal = 2 };

    int32_t index = 0;
    int32_t row = 0;
    nib_type_t nib_type = nib_type_t::breed_button;
    std::string on_index_changed_method;
    std::string on_click_succeed_method;
    engine::Signal<> on_index_changed;
    engine::Signal<> on_click_succeed;
    // The list that made the cell.
    engine::Ref<ScrollRegion> region;

    ScrollRegion* scroll_region() const;
    float scroll_parent_y() const;
    float nib_max_y() const;
    float nib_min_y() const;
    float nib_spacing() const;
    int32_t skip_vert() const;

    // Bound to the cell's button: a click only when the finger did not drag.
    void AttemptClick();
    void JumpIfNecessaryTop();
    void JumpIfNecessaryBottom();
    void RaiseIndexChanged();

    static void Reflect(engine::TypeBuilder<NibGeneric>& type);

private:
    void RaiseClickSucceed();
    void CancelWobble();
    // Runs the method on the components of this cell that have it (none: nothing, no error).
    void CallMethodOnCell(std::string_view method);
    float LocalY() const;
    void SetLocalY(float y);
};

}  // namespace zorbel
