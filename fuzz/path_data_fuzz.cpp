// Path strings come verbatim from project files and SVG imports. Whatever is accepted must
// store and read back as the same outline; whatever is refused must leave a path untouched.

#include "fuzz/fuzz_support.h"
#include "model/path_data.h"

using namespace hw;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);

    std::string error;
    const std::optional<TPathData> path = TPathData::Parse(text, &error);

    // A path with a move, a curve and a close, so a refused SetData that cleared or altered it
    // would show against the copy taken next.
    TPathData kept;
    kept.MoveTo({1, 2});
    kept.CurveTo({3, 4}, {5, 6}, {7, 8});
    kept.ClosePath();
    const TPathData before = kept;
    // SetData must accept exactly the strings Parse accepts, and read the accepted ones into the
    // same stored text.
    const bool set = kept.SetData(text);
    fuzz::check(set == path.has_value(), [&] { return "SetData and Parse disagree on " + fuzz::shown(text); });

    if (!path) {
        fuzz::check(!error.empty(), [&] { return "refused without a reason: " + fuzz::shown(text); });
        // Both the path equality and the stored text are compared, so a change that either check
        // misses is still caught.
        fuzz::check(kept == before && kept.Data() == before.Data(), "a refused string changed the path");
        return 0;
    }
    fuzz::check(kept.Data() == path->Data(), "SetData and Parse read differently");

    const std::string stored = path->Data();
    std::string rereadError;
    // Round trip: the stored form must parse again, store as the same text, and compare equal to
    // the first parse.
    const std::optional<TPathData> reread = TPathData::Parse(stored, &rereadError);
    fuzz::check(reread.has_value(),
                [&] { return "the stored form " + fuzz::shown(stored) + " does not read back: " + rereadError; });
    fuzz::check(reread->Data() == stored && *reread == *path,
                [&] { return "the stored form " + fuzz::shown(stored) + " reads back as " + fuzz::shown(reread->Data()); });

    // Every accepted path must give bounds whose left and top do not exceed right and bottom.
    const TRectF bounds = path->GetBounds();
    fuzz::check(bounds.Left <= bounds.Right && bounds.Top <= bounds.Bottom, "inverted bounds");
    return 0;
}
