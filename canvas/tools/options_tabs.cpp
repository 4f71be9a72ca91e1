/*
 * Describes the options tabs as static tables: each tab has a name, a caption and an ordered list
 * of items, each a control named by its identifier, a fixed text label, or a command. Control
 * names are the ones the tools declare, such as chkLineLength and nbOffsetDist. optionsTabs lists
 * the tool tabs in order, mandalaTab stands apart, and findOptionsTab searches only the tool tabs
 * by name.
 */
#include "canvas/tools/options_tabs.h"

namespace hw {

namespace {

// Number boxes and other controls that carry no text of their own take the empty default caption,
// as control("nbLineLength") does.
TOptionsItem control(std::string_view name, std::string_view caption = {})
{
    return {TOptionsItem::Kind::Control, name, caption};
}

// A label's name identifies it; its caption is its text, often a unit such as mm or °.
TOptionsItem label(std::string_view name, std::string_view caption)
{
    return {TOptionsItem::Kind::Label, name, caption};
}

// Commands are the buttons and actions, such as btnCancelTextEditing and the mandala intersection
// buttons.
TOptionsItem command(std::string_view name, std::string_view caption)
{
    return {TOptionsItem::Kind::Command, name, caption};
}

}  // namespace

const std::vector<TOptionsTab>& optionsTabs()
{
    // Built once on the first call; a function-local static is initialised once even with several
    // threads, and the reference returned stays valid until the program ends. Each caption-less
    // number control sits right after the control whose caption names it and before its unit
    // label, e.g. chkLineLength, nbLineLength, lblLineLengthUnit. The Home tab's name is plain
    // Home, unlike the tabTop_ names of the others.
    static const std::vector<TOptionsTab> tabs = {
        {"Home",
         "Home",
         {control("chkShowStitchPattern", "Show Stitches:"), control("chkShowEvenStitches", "Even"),
          control("chkShowOddStitches", "Odd")}},
        {"tabTop_Line",
         "Line",
         {control("chkLineLength", "Length:"), control("nbLineLength"), label("lblLineLengthUnit", "mm"),
          control("rbLineFree", "Free"), control("rbLineHorizontal", "Horizontal or Vertical"),
          control("rbLineRelativeAngle", "Relative:"), control("nbLineAngle"), label("lblLineAngleUnit", "°")}},
        {"tabTop_Rect",
         "Rectangle",
         {control("chkRectWidth", "Width:"), control("nbRectWidth"), label("lblRectWidthUnit", "mm"),
          control("chkRectHeight", "Height:"), control("nbRectHeight"), label("lblRectHeightUnit", "mm")}},
        {"tabTop_Ellipse",
         "Circle/Ellipse",
         {control("chkEllipseXlen", "Diameter:"), control("nbEllipseXlen"), label("lblEllipseXlenUnit", "mm"),
          control("chkEllipseYlen", "Height (Ellipse Only):"), control("nbEllipseYlen"),
          label("lblEllipseYlenUnit", "mm")}},
        {"tabTop_Arc",
         "Arc",
         {control("rbArc_R", "Arc Radius:"), control("nbRforArc"), label("lblArcRadiusUnit", "mm"),
          control("rbArc_HalfMoonRatio", "Semicircle:"), control("nbArc_HalfMoonRatio"),
          label("lblArcRatioUnit", "%"), control("rbArc_3_points", "3 Points")}},
        {"tabTop_Text",
         "Text",
         {label("lblText", "Text:"), control("edText"), label("lblFontName", "Font:"), control("cmbFontNames"),
          command("actEditFontList", "Edit Available Font List"), label("lblFontSize", "Size:"),
          control("nbFontSize"), label("lblTextRotation", "Rotation:"), control("nbTextRotation"),
          label("lblTextTracking", "Tracking:"), control("nbTextTracking"), label("lblTextRadius", "Radius:"),
          control("nbTextRadius"), command("btnCancelTextEditing", "Cancel")}},
        {"tabTop_CenterLine",
         "Center Lines",
         {label("lblNumDividingCenter", "Divisions:"), control("nbNumDividingCenter"),
          label("lblCenterLineLength", "Length:"), control("nbCenterLineLength"),
          label("lblCenterLineLengthUnit", "mm"), control("chkDrawEdges", "Draw lines to edges too")}},
        {"tabTop_DistMarking",
         "Distance Marks",
         {label("lblMarkingDistance", "Put a mark at"), control("nbMarkingDistance"),
          label("lblMarkingDistanceUnit", "mm from the clicked Point"), label("lblMarkLen", "Length:"),
          control("nbMarkLen"), label("lblMarkLenUnit", "mm"), control("chkDrawFirstPos", "Mark origins too"),
          control("chkContinuousDistanceMarking", "Continuous Marking")}},
        {"tabTop_Dimension",
         "Dimension",
         {control("chkDms_SingleLine", "Single Line"), label("lblDim_Pallet", "Line type:"),
          control("cmbDim_Pallet"), label("lblDim_Gap", "Gap:"), control("nbDim_Gap"),
          label("lblDMS_FontSize", "Font size:"), control("nbDMS_FontSize"), label("lblDMS_Precision", "Precision:"),
          control("nbDMS_Precision"), control("chkDms_TextInside", "Inside"),
          control("chkDms_ArrowOnly", "Arrow Only"), control("chkDms_TextReverse", "Reverse Text")}},
        {"tabTop_Pricking",
         "Stitching",
         {control("chkInverted", "Reverse"), control("chkReduceOneBlade", "Reduce 1 Blade"),
          control("rbFixedPitch", "Fixed Pitch:"), control("nbFixedPitchLen"), label("lblFixedPitchLenUnit", "mm"),
          control("rbAutoPitchAdjust", "Auto Pitch"), control("rbSetNumOfHoles", "Set # of holes:"),
          control("nbNumOfStitchingHoles")}},
        {"tabTop_Mentori",
         "Beveling",
         {label("lblBevelRadius", "Bevel Radius:"), control("nbR"), label("lblBevelRadiusUnit", "mm")}},
        {"tabTop_Offset",
         "Offset",
         {label("lblOffsetDist", "Offset Width:"), control("nbOffsetDist"), label("lblOffsetDistUnit", "mm")}},
        {"tabTop_Trimming",
         "Trimming",
         {control("chkTrim_NotchMode", "Notching Mode"), label("lblNotchDepth", "Notch Depth:"),
          control("nbNotchDepth"), label("lblNotchDepthUnit", "mm"), label("lblNotchAngle", "Notch Angle:"),
          control("nbNotchAngle"), label("lblNotchAngleUnit", "°")}},
        // Filled by the tool still to come.
        {"tabTop_Backdrop", "Tracing", {}},
    };
    // The same vector on every call, so a pointer from findOptionsTab stays valid.
    return tabs;
}

const TOptionsTab& mandalaTab()
{
    // Kept out of optionsTabs, so findOptionsTab never finds it; the mandala tool names it as its
    // right tab, and its items begin with the mode switch that tool checks on entry.
    static const TOptionsTab tab = {
        "tabTop_Mandara",
        "Mandala",
        {control("swMandalaMode", "Mandala Mode:"), label("lblMandala_NumSections", "Number of sections:"),
         control("nbMandala_NumSections"), label("lblMandala_Rotation", "Angle:"), control("nbMandala_Rotation"),
         label("lblMandala_RotationUnit", "°"), label("lblMandala_circle_template", "Circle Guide:"),
         control("edMandala_circle_template"), label("lblMandala_circle_factor", "Multiplier:"),
         control("nbMandala_circle_factor"), control("chkMandala_RelativeDiameter", "Relative Diameter"),
         control("chkMandala_NoIntersectionCalc", "Skip Intersection Calculation"),
         command("btnMandala_ClearIntersections", "Clear Intersections"),
         command("btnMandala_CalcIntersections", "Recalc Intersections"),
         command("btnSetNewMandalaCenter", "Change Mandala center")}};
    return tab;
}

// A linear search by exact name; the first match wins and an unknown name, tabTop_Mandara
// included, gives nullptr.
const TOptionsTab* findOptionsTab(std::string_view name)
{
    for (const TOptionsTab& tab : optionsTabs())
        if (tab.name == name)
            return &tab;
    return nullptr;
}

}  // namespace hw
