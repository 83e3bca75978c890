#pragma once
// One recycled cell of the journal's grid: the pair's thumbnail, read from
// disk each time the cell is given an entry (within the journal's budget of
// decodes a frame, so it may come a few frames later), and the pair's names.
// A tap opens the pair's full picture.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorbel {

struct JournalEntry;

class JournalNib : public engine::Component {
    ENGINE_COMPONENT(JournalNib, engine::Component)

public:
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::Image> animal_img;
    engine::Ref<engine::Text> text;
    engine::RoutineHandle delayed_animation;
    // The image's sprite was made by this cell (not the shared placeholder),
    // so it goes before the next one is made.
    bool can_delete_spr = false;
    // The entry changed and its thumbnail is still to be read.
    bool thumbnail_due = false;

    void Update() override;

    void OnJournalIndexChanged();
    void OnClickSucceed();
    void RedrawAsInvisible();
    void PlayIntroAnimation(float delay);
    engine::Routine DelayedAnimation(float delay);

    static void Reflect(engine::TypeBuilder<JournalNib>& type);

private:
    // The entry this cell shows, or none when its index is outside the shown entries.
    const JournalEntry* Entry() const;
    int32_t Index() const;
    void SetAlpha(float alpha);
    void ResetBackground();
    void StopClip();
    void DropThumbnail();
    void ShowDueThumbnail();
    void ShowThumbnail(const JournalEntry& entry);
};

}  // namespace zorbel
