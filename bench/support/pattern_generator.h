#pragma once
// Large, realistic patterns for the benchmarks: a sheet of pattern pieces whose outlines are
// lines, arcs and Bézier curves meeting end to end, crossed by seam and guide lines, with rows
// of stitching holes along the edges, a label on some pieces and the parts on separate layers.
// The same size and seed always give the same pattern, so figures stay comparable over time.

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/text_layout.h"
#include "stitching/pricking_iron_library.h"

namespace hw {

class TDocumentController;
class TShapeList;

namespace bench {

inline constexpr std::uint32_t kDefaultPatternSeed = 20261212;

// The sizes every benchmark of a whole pattern runs at.
inline constexpr int kSmallPattern = 1'000;
inline constexpr int kMediumPattern = 10'000;
inline constexpr int kLargePattern = 50'000;
// The big pattern of the speed goals for opening, saving and exporting: about 160,000 holes.
inline constexpr int kBigPattern = 178'722;

// Layer ids the generator puts its shapes on.
inline constexpr int kOutlineLayer = 0;
inline constexpr int kStitchingLayer = 1;
inline constexpr int kLabelLayer = 2;

// The default iron library, made once; loading a saved pattern needs the same irons.
const TPrickingIronGroups& patternIrons();

// Text outlines from fixed block glyphs, so that text shapes have real outlines without a font
// system; programs that link the toolkit may pass its layout instead.
class BlockTextLayout : public TextLayout {
public:
    TextExtent measure(std::string_view text, std::string_view fontFamily, float fontSize) const override;
    TPathData outline(std::string_view text, std::string_view fontFamily, float fontSize) const override;
};

struct PatternOptions {
    int shapes = kSmallPattern;
    std::uint32_t seed = kDefaultPatternSeed;
    const TextLayout* textLayout = nullptr;  // null: BlockTextLayout
};

// Appends exactly `options.shapes` shapes to `list`, taking ids after `lastId` and leaving the
// last one used there. Layers are created as needed; intersections are not computed.
void appendPattern(TShapeList& list, int& lastId, const PatternOptions& options);

// The same into an open document, with its intersections computed, as after loading.
void fillPattern(TDocumentController& doc, const PatternOptions& options);

// A bare shape list holding the pattern, for benchmarks that need no document.
std::unique_ptr<TShapeList> makePatternShapes(const PatternOptions& options);

// A sheet with exact counts of outline shapes and holes, for figures stated in those terms.
// Each piece has eight outline shapes: five edges meeting end to end (lines, an arc, a Bézier),
// a fold curve from side to side, a guide line crossing both, and a rivet circle on the guide.
// Its share of the holes runs in rows along the edges, then beside the fold; a piece holds
// about a hundred, so `holes` may be up to about twelve times `outlines`. No text.
struct SheetOptions {
    int outlines = 2'000;
    int holes = 0;  // 0: only shapes that take part in intersections
    std::uint32_t seed = kDefaultPatternSeed;
};

// As appendPattern, on the same layers; fails loudly if the holes do not fit the pieces.
void appendSheet(TShapeList& list, int& lastId, const SheetOptions& options);
void fillSheet(TDocumentController& doc, const SheetOptions& options);
std::unique_ptr<TShapeList> makeSheetShapes(const SheetOptions& options);

}  // namespace bench
}  // namespace hw
