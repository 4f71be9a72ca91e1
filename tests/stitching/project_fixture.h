#pragma once
// A document controller with a library of irons and a temporary folder, and small builders of
// shape objects and project files.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/json_file.h"
#include "common/multi_lang.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_file.h"
#include "stitching/shape_json.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw::test {

inline std::filesystem::path projectData(const std::string& name)
{
    return std::filesystem::path(HW_TEST_DATA_DIR) / "projects" / name;
}

inline const TMultiLang& englishPhrases()
{
    static const TMultiLang lang;
    return lang;
}

// The pen of the shapes these tests save, with their id and layer.
inline ShapeStyle projectStyle(int id, int layer = 0)
{
    return {.id = id, .pallet = 0, .color = 0xFFFFFFFF, .thickness = 0.5f, .dash = TStrokeDash::Solid, .layer = layer};
}

// A hole with a hand-made outline; the loader never rebuilds it.
inline std::unique_ptr<THW_Path> holeShape(int id, TPointF at, int prev = -1, int next = -1)
{
    auto s = hole(at, {{-0.5f, 0}, {0.5f, 0}}, projectStyle(id));
    s->FStitchType = "D";
    s->FPrevStitchID = prev;
    s->FNextStitchID = next;
    return s;
}

// {"layers": layers, "shapes": shapes}; no layers key when `layers` is null.
inline Json projectRoot(const std::vector<Json>& shapes, Json layers = Json::array({Json{{"id", 0}, {"chk", "-1"}, {"nam", "Layer 1"}}}))
{
    Json root = Json::object();
    root["meta"] = Json{{"file_type", "Hidewright"}, {"version", "2.8.3"}};
    if (!layers.is_null())
        root["layers"] = std::move(layers);
    root["shapes"] = Json(Json::array_t(shapes.begin(), shapes.end()));
    return root;
}

struct ProjectFixture : ::testing::Test {
    TempFolder folder;
    TDocumentController doc{&englishPhrases(), "en"};
    TPrickingIronGroups irons;
    std::vector<Json> backdrops;
    int commits = 0;
    int resets = 0;
    int loadedCalls = 0;

    ProjectFixture()
    {
        createDefaultPrickingIrons(irons, "en");
        doc.onCommit = [this] { ++commits; };
    }

    TProjectLoadOptions options()
    {
        TProjectLoadOptions o;
        o.irons = &irons;
        o.onReset = [this] { ++resets; };
        o.onLoaded = [this] { ++loadedCalls; };
        return o;
    }

    Result<TLoadedProject> loadFile(const std::filesystem::path& file)
    {
        auto result = loadDocument(doc, file, options());
        if (result)
            backdrops = result->backdrops;
        return result;
    }

    Result<TLoadedProject> loadBytes(const std::string& bytes)
    {
        const auto file = folder / "in.hwc";
        putFile(file, bytes);
        return loadFile(file);
    }

    Result<TLoadedProject> loadRoot(const Json& root) { return loadBytes(toJsonFileBytes(root)); }

    // What a save would write now.
    std::string savedBytes() const { return toJsonFileBytes(projectToJson(*doc.PathList, backdrops)); }

    THW_Path* shapeWithId(int id) const
    {
        for (const auto& s : *doc.PathList)
            if (s->FID == id)
                return s.get();
        return nullptr;
    }

    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (const auto& s : *doc.PathList)
            result.push_back(s->FID);
        return result;
    }
};

}  // namespace hw::test
