#pragma once
// The rules of the pricking iron toolbox, without the window: groups are created, edited,
// ordered and deleted right in the main window's library, so every change stays even when the
// toolbox is cancelled. The window binds its widgets to this object and paints the previews it
// computes.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/dialogs.h"
#include "common/number_box.h"
#include "common/result.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron.h"

namespace hw {

class TMultiLang;

enum class TIronField { Width, Height, Angle, Pitch };

enum class TToolboxCloseResult { StayOpen, Ok, Cancel };

// Holes to paint in a preview: a hole point p (mm) lands at origin + p * scale in the view.
struct TIronPreview {
    float scale = 0;
    TPointF origin;
    std::vector<std::unique_ptr<THW_Path>> holes;
};

class TfrmChangeStitchingHoleType {
public:
    // cmbStitchingHoleType, in blade-letter order.
    static constexpr std::array<std::string_view, 4> kHoleKinds{
        "菱目 (Diamond Shape)", "ヨーロッパ目 (French Style)", "平目 (Flat)", "丸目 (Round)"};
    // Half-length of the axis cross of the magnified preview.
    static constexpr float kAxisLength = 3.0f;
    // A strip never holds more holes than this, whatever the sizes.
    static constexpr int kMaxStripHoles = 1000;

    // The library (PrickingIronGroups) is edited in place and must outlive the toolbox.
    TfrmChangeStitchingHoleType(TPrickingIronGroups& PrickingIronGroups, TDialogs& dialogs);

    // Without a store the built-in English table is used.
    void setMultiLang(const TMultiLang& multiLang, std::string langId);
    // A component's caption ("btnCreateNewGroup" -> "Add New"); title() is the window's.
    std::string caption(std::string_view componentName) const;
    std::string title() const;

    // lbPrickingIronGroups: iron names in library order, nothing selected.
    void fillList();
    const std::vector<std::string>& listItems() const { return listItems_; }
    int itemIndex() const { return itemIndex_; }
    // -1 selects nothing.
    void selectItem(int index);
    std::shared_ptr<TPrickingIronGroup> getSelectedGroup() const;

    // The property fields. Changes made while no group is selected are ignored.
    const std::string& ironName() const { return edPrickingIronName_; }
    void setIronName(std::string name);
    // -1 when the iron's letter has no entry.
    int kindIndex() const { return cmbStitchingHoleType_; }
    void setKindIndex(int index);
    const NumberBox& numberBox(TIronField field) const;
    void setNumber(TIronField field, double value);
    // Enter: the text is evaluated as arithmetic.
    Status enterNumber(TIronField field, std::string_view text);
    const std::string& bladeText() const { return edNumOfBlades_; }
    void setBladeText(std::string text);
    bool reverseBlade() const { return chkPTB_Invert_; }
    void setReverseBlade(bool on);
    bool showAxis() const { return chkShow5mm_; }
    void setShowAxis(bool on);

    bool propertiesEnabled() const { return itemIndex_ >= 0; }
    bool deleteEnabled() const;
    bool applyEnabled() const { return applyEnabled_; }
    // Grows whenever the previews need repainting.
    int previewVersion() const { return previewVersion_; }

    // Writes the fields into the selected group. False, with a message and nothing changed,
    // when the blade text is not a list of whole numbers of at least 1.
    bool btnPTB_ApplyChangeClick();
    void btnCreateNewGroupClick();
    void btnDeletePrickingIronGroupClick();
    void btnUpClick();
    void btnDownClick();
    // Unapplied changes are offered for applying first; the dialog stays open when the user
    // cancels that question or the changes cannot be applied.
    TToolboxCloseResult btnOKClick();
    TToolboxCloseResult btnCancelClick() { return TToolboxCloseResult::Cancel; }

    // The library was changed: the caller rebuilds the iron tree and regenerates the holes.
    bool IsUpdated() const { return updated_; }

    // A copy of the selected iron carrying the field values; null with no group selected.
    std::shared_ptr<TPrickingIron> previewIron() const;
    // pbMag: one hole at the origin, centred, its largest extent over 95 % of the view width.
    TIronPreview magnifiedPreview(float viewWidth, float viewHeight) const;
    // pbHorizontal: holes across the strip, one pitch apart, turned by -90 degrees.
    TIronPreview horizontalPreview(float viewWidth, float viewHeight) const;
    // pbVertical: holes down the strip, one pitch apart.
    TIronPreview verticalPreview(float viewWidth, float viewHeight) const;

private:
    std::string translate(std::string_view key) const;
    NumberBox& box(TIronField field);
    template <class Self>
    static auto& boxOf(Self& self, TIronField field)
    {
        switch (field) {
        case TIronField::Width: return self.nbWidth_;
        case TIronField::Height: return self.nbHeight_;
        case TIronField::Angle: return self.nbAngle_;
        case TIronField::Pitch: break;
        }
        return self.nbPitch_;
    }
    void fillFields();
    void fieldChanged();
    void setListItemIndex(int index);
    void moveSelected(int step);
    TIronPreview strip(bool horizontal, float viewWidth, float viewHeight) const;

    TPrickingIronGroups& groups_;
    TDialogs& dialogs_;
    const TMultiLang* multiLang_ = nullptr;
    std::string langId_{"en"};

    std::vector<std::string> listItems_;
    int itemIndex_ = -1;

    std::string edPrickingIronName_;
    int cmbStitchingHoleType_ = -1;
    NumberBox nbWidth_{0, 10, 2};
    NumberBox nbHeight_{0.1, 10, 2, 0.1};
    NumberBox nbAngle_{-45, 45, 1};
    NumberBox nbPitch_{0.1, 1000, 2, 0.1};
    std::string edNumOfBlades_;
    bool chkPTB_Invert_ = false;
    bool chkShow5mm_ = false;

    bool applyEnabled_ = false;
    bool updated_ = false;
    int previewVersion_ = 0;
};

}  // namespace hw
