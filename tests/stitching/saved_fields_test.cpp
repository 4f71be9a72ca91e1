// Every saved field of a shape, changed on its own, survives a project file and undo/redo.
// The fields are walked from the record's own list, so a field added to it is covered here
// without a new case.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "model/hw_path_fields.h"
#include "model/undo_history.h"
#include "tests/stitching/project_fixture.h"

namespace hw::test {
namespace {

// A hole in a mandala with a catalog picture, so that every key of the shape object is written.
std::unique_ptr<THW_Path> everyKeyShape(const TPrickingIronGroups& irons)
{
    auto s = holeShape(10, {20, 30});
    s->FMandalaID = 5;
    s->FCatalogGUID = TGUID::create();
    s->FPrickingIron = irons.front()->FPrickingIron;
    s->FPaletteIndex = 36;  // a loaded hole always takes the stitching-hole line type
    return s;
}

// Another value of the same type that the file can hold.
template <class T>
void changeValue(T& v, const TPrickingIronGroups& irons)
{
    if constexpr (std::is_same_v<T, bool>)
        v = !v;
    else if constexpr (std::is_same_v<T, int>)
        v = v + 7;
    else if constexpr (std::is_same_v<T, TAlphaColor>)
        v = v ^ 0x00A0B0C0u;
    else if constexpr (std::is_same_v<T, float>)
        v = v + 1.25f;
    else if constexpr (std::is_same_v<T, TPointF>)
        v = v + TPointF(1.5f, -2.25f);
    else if constexpr (std::is_same_v<T, TStrokeDash>)
        v = v == TStrokeDash::Dash ? TStrokeDash::Dot : TStrokeDash::Dash;
    else if constexpr (std::is_same_v<T, TShapeKind>)
        v = TShapeKind::Other;
    else if constexpr (std::is_same_v<T, TPathData>)
        v.LineTo({3, 4});
    else if constexpr (std::is_same_v<T, std::string>)
        v += "x";
    else if constexpr (std::is_same_v<T, TGUID>)
        v = TGUID::create();
    else if constexpr (std::is_same_v<T, std::shared_ptr<TPrickingIron>>)
        v = irons.back()->FPrickingIron;
    else
        static_assert(!sizeof(T), "a saved field of a type this test cannot change");
}

// Field by field with the values' own equality, so that a field the file or the undo history
// drops shows up by its key.
void expectSameSavedFields(const THW_Path& actual, const THW_Path& expected, std::string_view changedKey)
{
    forEachSavedField([&](const auto& field) {
        EXPECT_TRUE(actual.*field.member == expected.*field.member)
            << "after changing \"" << changedKey << "\", \"" << field.key << "\" differs";
    });
}

using SavedFields = ProjectFixture;

TEST_F(SavedFields, EachFieldSurvivesSavingAndLoading)
{
    forEachSavedField([&](const auto& field) {
        const std::string_view key = field.key;
        SCOPED_TRACE(std::string(key));
        std::unique_ptr<THW_Path> shape = everyKeyShape(irons);
        changeValue((*shape).*field.member, irons);
        if (key == "plidx")
            shape->FShapeType = TShapeKind::Other;  // see above
        const auto expected = shape->createCopy();
        doc.clearAll();
        doc.PathList->addLayer(7, "changed layer", true);
        const int layer = shape->FLayerID;
        doc.PathList->add(std::move(shape), layer);
        doc.PathList->add(holeShape(6, {24, 30}), 0);  // what a changed hole link points at
        const auto file = folder / "fields.hwc";
        ASSERT_TRUE(saveProject(*doc.PathList, backdrops, file));
        doc.clearAll();
        ASSERT_TRUE(loadFile(file));
        ASSERT_EQ(doc.PathList->Count(), 2);
        expectSameSavedFields(*(*doc.PathList)[0], *expected, key);
    });
}

TEST_F(SavedFields, EachFieldChangeIsOneUndoStepBothWays)
{
    forEachSavedField([&](const auto& field) {
        SCOPED_TRACE(std::string(field.key));
        doc.clearAll();
        TUndoHistory history(doc);
        history.takeStartingSnapshot();
        doc.PathList->add(everyKeyShape(irons), 0);
        THW_Path& live = *(*doc.PathList)[0];
        history.commit();
        const auto before = live.createCopy();

        changeValue(live.*field.member, irons);
        const auto after = live.createCopy();
        history.commit();
        ASSERT_EQ(history.undoCount(), 3) << "the change was recorded";

        history.undo();
        expectSameSavedFields(*(*doc.PathList)[0], *before, field.key);
        history.redo();
        expectSameSavedFields(*(*doc.PathList)[0], *after, field.key);
    });
}

}  // namespace
}  // namespace hw::test
