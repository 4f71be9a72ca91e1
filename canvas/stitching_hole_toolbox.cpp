/*
 * Holds the state of the pricking-iron dialog without its window. listItems_ mirrors groups_ by
 * index; selecting an item copies its iron into the edit fields, each accepted edit enables Apply
 * and changes previewVersion_, and Apply validates the blade text before writing every field back
 * into the group's iron. Property setters do nothing while propertiesEnabled() is false. Creating,
 * deleting and reordering change groups_ and listItems_ together and set updated_. The previews
 * build hole shapes from previewIron, which carries the unapplied field values.
 */
#include "canvas/stitching_hole_toolbox.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/multi_lang.h"
#include "common/number_format.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

constexpr TAlphaColor kPreviewOutline = 0xFFFFFFFF;

std::unique_ptr<THW_Path> previewHole()
{
    return std::make_unique<THW_Path>(0, kPreviewOutline, 1.0f, TStrokeDash::Solid, 0);
}

// Items between spaces and commas, the empty ones included; an empty text has none.
std::vector<std::string_view> splitBladeText(std::string_view text)
{
    // Space and comma each split on their own: "2, 3" gives "2", "" and "3", and a trailing comma
    // leaves an empty last item.
    std::vector<std::string_view> items;
    if (text.empty())
        return items;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of(" ,", start);
        items.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return items;
        start = end + 1;
    }
}

std::string joinCounts(const std::vector<int>& counts)
{
    std::string text;
    for (int count : counts) {
        if (!text.empty())
            text += ' ';
        // Single spaces between counts, e.g. {1, 3, 5} gives "1 3 5", a form splitBladeText reads
        // back.
        text += formatInt(count);
    }
    return text;
}

}  // namespace

TfrmChangeStitchingHoleType::TfrmChangeStitchingHoleType(TPrickingIronGroups& PrickingIronGroups, TDialogs& dialogs)
    : groups_(PrickingIronGroups), dialogs_(dialogs)
{
}

void TfrmChangeStitchingHoleType::setMultiLang(const TMultiLang& multiLang, std::string langId)
{
    // Only the address is kept, so the TMultiLang must outlive the dialog or be replaced.
    multiLang_ = &multiLang;
    langId_ = std::move(langId);
}

std::string TfrmChangeStitchingHoleType::translate(std::string_view key) const
{
    if (multiLang_)
        return multiLang_->getTranslation(langId_, key);
    // Without a language set, English comes from one built-in table shared by every dialog.
    static const TMultiLang builtIn;
    return builtIn.getTranslation(TMultiLang::kEnglish, key);
}

std::string TfrmChangeStitchingHoleType::caption(std::string_view componentName) const
{
    return translate(componentName);
}

std::string TfrmChangeStitchingHoleType::title() const
{
    return translate("frmChangeStitchingHoleType");
}

void TfrmChangeStitchingHoleType::fillList()
{
    listItems_.clear();
    for (const auto& group : groups_)
        listItems_.push_back(group->FPrickingIron->FName);
    // The list is rebuilt in group order and the selection cleared, so no fields are refilled.
    setListItemIndex(-1);
}

void TfrmChangeStitchingHoleType::setListItemIndex(int index)
{
    // Any index out of range, -1 included, means no selection; a valid one refills the fields.
    // Either way unapplied edits stop counting, as Apply is disabled.
    itemIndex_ = index >= 0 && index < static_cast<int>(listItems_.size()) ? index : -1;
    if (itemIndex_ >= 0)
        fillFields();
    applyEnabled_ = false;
    ++previewVersion_;
}

void TfrmChangeStitchingHoleType::selectItem(int index)
{
    setListItemIndex(index);
}

std::shared_ptr<TPrickingIronGroup> TfrmChangeStitchingHoleType::getSelectedGroup() const
{
    // Checked against groups_ as well as -1, so a stale index yields no group.
    if (itemIndex_ < 0 || itemIndex_ >= static_cast<int>(groups_.size()))
        return nullptr;
    return groups_[static_cast<size_t>(itemIndex_)];
}

bool TfrmChangeStitchingHoleType::deleteEnabled() const
{
    const auto group = getSelectedGroup();
    return group && !group->FIsSystemGroup;
}

void TfrmChangeStitchingHoleType::fillFields()
{
    const auto group = getSelectedGroup();
    if (!group)
        return;
    const TPrickingIron& iron = *group->FPrickingIron;
    edPrickingIronName_ = iron.FName;
    const std::uint8_t kind = bladeTypeToIndex(iron.FBladeType);
    // A blade type with no combo entry shows no selection.
    cmbStitchingHoleType_ = kind == kNoBladeIndex ? -1 : kind;
    nbWidth_.setValue(iron.FWidth);
    nbHeight_.setValue(iron.FHeight);
    nbAngle_.setValue(iron.FAngle);
    nbPitch_.setValue(iron.FPitch);
    edNumOfBlades_ = joinCounts(group->FAvailableBlades);
}

void TfrmChangeStitchingHoleType::fieldChanged()
{
    // Every accepted edit enables Apply and changes previewVersion_, so a preview comparing
    // versions sees the change.
    applyEnabled_ = true;
    ++previewVersion_;
}

void TfrmChangeStitchingHoleType::setIronName(std::string name)
{
    if (!propertiesEnabled())
        return;
    edPrickingIronName_ = std::move(name);
    fieldChanged();
}

void TfrmChangeStitchingHoleType::setKindIndex(int index)
{
    if (!propertiesEnabled() || index < 0 || index >= static_cast<int>(kHoleKinds.size()))
        return;
    cmbStitchingHoleType_ = index;
    fieldChanged();
}

NumberBox& TfrmChangeStitchingHoleType::box(TIronField field)
{
    return boxOf(*this, field);
}

const NumberBox& TfrmChangeStitchingHoleType::numberBox(TIronField field) const
{
    return boxOf(*this, field);
}

void TfrmChangeStitchingHoleType::setNumber(TIronField field, double value)
{
    if (!propertiesEnabled())
        return;
    box(field).setValue(value);
    fieldChanged();
}

Status TfrmChangeStitchingHoleType::enterNumber(TIronField field, std::string_view text)
{
    // With the properties disabled the text is ignored but success is reported.
    if (!propertiesEnabled())
        return Status::success();
    Status status = box(field).enterText(text);
    // Only text the box accepts counts as an edit; a refusal reaches the caller as the Status.
    if (status)
        fieldChanged();
    return status;
}

void TfrmChangeStitchingHoleType::setBladeText(std::string text)
{
    if (!propertiesEnabled())
        return;
    edNumOfBlades_ = std::move(text);
    fieldChanged();
}

void TfrmChangeStitchingHoleType::setReverseBlade(bool on)
{
    // Reversing the blade and showing the axis affect only the previews and leave Apply as it was.
    chkPTB_Invert_ = on;
    ++previewVersion_;
}

void TfrmChangeStitchingHoleType::setShowAxis(bool on)
{
    chkShow5mm_ = on;
    ++previewVersion_;
}

bool TfrmChangeStitchingHoleType::btnPTB_ApplyChangeClick()
{
    const auto group = getSelectedGroup();
    if (!group)
        return false;

    const std::vector<std::string_view> items = splitBladeText(edNumOfBlades_);
    std::vector<long long> counts;
    for (std::string_view item : items) {
        const std::optional<long long> count = parseInt(item);
        // Parsed as long long and range-checked, so the later cast to int is exact.
        if (!count || *count > std::numeric_limits<int>::max() || *count < std::numeric_limits<int>::min()) {
            dialogs_.showMessage(translate("bladeformaterror"));
            return false;
        }
        counts.push_back(*count);
    }
    // Validation finishes before anything changes: any failure shows its message, returns false
    // and leaves the group as it was. "0 3" fails here.
    if (std::any_of(counts.begin(), counts.end(), [](long long c) { return c < 1; })) {
        dialogs_.showMessage(translate("bladeformaterror2"));
        return false;
    }

    // Typed order is kept after the leading 1; the tree lists the counts as the user wrote them.
    group->FAvailableBlades = {1};
    // A typed 1 and repeats are skipped: "3 1 3" gives blades {1, 3}.
    for (long long count : counts)
        if (std::find(group->FAvailableBlades.begin(), group->FAvailableBlades.end(), count) ==
            group->FAvailableBlades.end())
            group->FAvailableBlades.push_back(static_cast<int>(count));

    TPrickingIron& iron = *group->FPrickingIron;
    iron.FName = edPrickingIronName_;
    // An iron whose letter has no entry keeps it rather than losing its kind.
    if (cmbStitchingHoleType_ >= 0)
        iron.FBladeType = indexToBladeType(cmbStitchingHoleType_);
    iron.FWidth = static_cast<float>(nbWidth_.value());
    iron.FHeight = static_cast<float>(nbHeight_.value());
    iron.FAngle = static_cast<float>(nbAngle_.value());
    iron.FPitch = static_cast<float>(nbPitch_.value());

    // itemIndex_ is valid here because getSelectedGroup found a group at it.
    listItems_[static_cast<size_t>(itemIndex_)] = iron.FName;
    applyEnabled_ = false;
    updated_ = true;
    return true;
}

void TfrmChangeStitchingHoleType::btnCreateNewGroupClick()
{
    // The new group goes to the end and is selected, which fills the fields from its iron.
    auto group = std::make_shared<TPrickingIronGroup>(false);
    listItems_.push_back(group->FPrickingIron->FName);
    groups_.push_back(std::move(group));
    setListItemIndex(static_cast<int>(listItems_.size()) - 1);
    updated_ = true;
}

void TfrmChangeStitchingHoleType::btnDeletePrickingIronGroupClick()
{
    const auto group = getSelectedGroup();
    if (!group)
        return;
    if (group->FIsSystemGroup) {
        dialogs_.showMessage(translate("CannotDeleteSystePrickingIrons"));
        return;
    }
    const std::string& name = group->FPrickingIron->FName;
    // Japanese puts the iron's name before the phrase; other languages put it after and add a
    // question mark.
    const std::string question = langId_ == "ja" ? name + translate("OK2DeletePrickingIron")
                                                 : translate("OK2DeletePrickingIron") + name + "?";
    // Any answer but Yes keeps the group.
    if (dialogs_.askYesNo(question) != TDialogResult::Yes)
        return;
    // Holes made with this iron share it and keep it alive.
    groups_.erase(groups_.begin() + itemIndex_);
    listItems_.erase(listItems_.begin() + itemIndex_);
    setListItemIndex(-1);
    updated_ = true;
}

void TfrmChangeStitchingHoleType::moveSelected(int step)
{
    if (itemIndex_ < 0)
        return;
    const int target = itemIndex_ + step;
    // The target must lie inside both vectors: the first item moved up gives -1 and nothing
    // happens.
    if (target < 0 || target >= static_cast<int>(listItems_.size()) || target >= static_cast<int>(groups_.size()))
        return;
    std::swap(groups_[static_cast<size_t>(itemIndex_)], groups_[static_cast<size_t>(target)]);
    std::swap(listItems_[static_cast<size_t>(itemIndex_)], listItems_[static_cast<size_t>(target)]);
    // Moving does not discard edits in progress.
    itemIndex_ = target;
    updated_ = true;
}

void TfrmChangeStitchingHoleType::btnUpClick()
{
    moveSelected(-1);
}

void TfrmChangeStitchingHoleType::btnDownClick()
{
    moveSelected(1);
}

TToolboxCloseResult TfrmChangeStitchingHoleType::btnOKClick()
{
    // With nothing pending the dialog closes without asking.
    if (!applyEnabled_)
        return TToolboxCloseResult::Ok;
    switch (dialogs_.askYesNo(translate("applychanges"), true)) {
    case TDialogResult::Yes:
        // A blade text that cannot be applied keeps the dialog open instead of dropping the edit.
        return btnPTB_ApplyChangeClick() ? TToolboxCloseResult::Ok : TToolboxCloseResult::StayOpen;
    case TDialogResult::No:
        // No closes with Cancel and the fields' edits are not applied.
        return TToolboxCloseResult::Cancel;
    default:
        return TToolboxCloseResult::StayOpen;
    }
}

std::shared_ptr<TPrickingIron> TfrmChangeStitchingHoleType::previewIron() const
{
    const auto group = getSelectedGroup();
    if (!group)
        return nullptr;
    // The name, the sizes and, when the combo has an entry, the blade type come from the fields,
    // as Apply would write them.
    auto iron = group->FPrickingIron->Clone();
    iron->FName = edPrickingIronName_;
    if (cmbStitchingHoleType_ >= 0)
        iron->FBladeType = indexToBladeType(cmbStitchingHoleType_);
    iron->FWidth = static_cast<float>(nbWidth_.value());
    iron->FHeight = static_cast<float>(nbHeight_.value());
    iron->FAngle = static_cast<float>(nbAngle_.value());
    iron->FPitch = static_cast<float>(nbPitch_.value());
    return iron;
}

TIronPreview TfrmChangeStitchingHoleType::magnifiedPreview(float viewWidth, float viewHeight) const
{
    TIronPreview preview;
    const auto iron = previewIron();
    if (!iron)
        return preview;
    const float axis = chkShow5mm_ ? kAxisLength : 0.0f;
    // The largest of axis, width and height fills 95% of the view's width: width 4, height 2 and
    // no axis in a 200-wide view give scale 47.5. The negated tests also turn away NaN.
    const float extent = std::max({axis, iron->FWidth, iron->FHeight});
    if (!(extent > 0) || !(viewWidth > 0))
        return preview;
    preview.scale = 0.95f * viewWidth / extent;
    preview.origin = {viewWidth / 2, viewHeight / 2};
    auto hole = previewHole();
    // One hole at the world origin, unturned, with the axis length passed to the builder.
    createStitchPath(*hole, {0, 0}, chkPTB_Invert_, iron, 0, axis);
    preview.holes.push_back(std::move(hole));
    return preview;
}

TIronPreview TfrmChangeStitchingHoleType::strip(bool horizontal, float viewWidth, float viewHeight) const
{
    TIronPreview preview;
    const auto iron = previewIron();
    if (!iron)
        return preview;
    const float size = std::max(iron->FWidth, iron->FHeight);
    const float across = horizontal ? viewHeight : viewWidth;
    const float along = horizontal ? viewWidth : viewHeight;
    if (!(size > 0) || !(across > 0))
        return preview;
    // The scale is fitted across the strip: a 400 by 100 horizontal view and an iron 2 wide and 5
    // high give 0.8 * 100 / 5 = 16.
    preview.scale = 0.8f * across / size;
    // Holes run along the strip's middle.
    preview.origin = horizontal ? TPointF(0, viewHeight / 2) : TPointF(viewWidth / 2, 0);
    const float first = horizontal ? iron->FWidth : size;
    const float pitch = iron->FPitch;
    for (int i = 0; i < kMaxStripHoles; ++i) {
        // Holes sit from first onward at pitch steps until they leave the view: with scale 16,
        // first 2 and pitch 4, holes at 2, 6, 10, 14, 18 and 22 are drawn while at * 16 stays
        // under 400, unless kMaxStripHoles is smaller.
        const float at = first + static_cast<float>(i) * pitch;
        if (!(at * preview.scale < along))
            break;
        auto hole = previewHole();
        const TPointF center = horizontal ? TPointF(at, 0) : TPointF(0, at);
        // A horizontal strip turns each hole by -90 degrees; a vertical one leaves it unturned.
        createStitchPath(*hole, center, chkPTB_Invert_, iron, horizontal ? -90.0f : 0.0f, 0);
        preview.holes.push_back(std::move(hole));
        // Without a positive pitch every hole would fall on the first, so only one is drawn.
        if (!(pitch > 0))
            break;
    }
    return preview;
}

TIronPreview TfrmChangeStitchingHoleType::horizontalPreview(float viewWidth, float viewHeight) const
{
    return strip(true, viewWidth, viewHeight);
}

TIronPreview TfrmChangeStitchingHoleType::verticalPreview(float viewWidth, float viewHeight) const
{
    return strip(false, viewWidth, viewHeight);
}

}  // namespace hw
