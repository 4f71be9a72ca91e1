#include "stitching/project_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/json_keys.h"
#include "common/json_text_writer.h"
#include "common/json_values.h"
#include "common/multi_lang.h"
#include "common/number_format.h"
#include "common/read_guard.h"
#include "common/text_encoding.h"
#include "common/version.h"
#include "model/document_controller.h"
#include "model/duplicate_shapes.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_reader.h"
#include "stitching/shape_json.h"

namespace hw {

namespace {

// The palette's stitching-hole entry (#37); holes always use it, whatever the file says.
constexpr int kHolePaletteIndex = 36;

// --- messages ---

std::string translated(const TTranslate& translate, std::string_view key)
{
    std::string text = translate ? translate(key) : std::string();
    return text.empty() ? builtInEnglish(key) : text;
}

class Messages {
public:
    explicit Messages(const TTranslate& translate) : translate_(translate) {}

    std::string notProjectFile(const std::string& detail = {}) const
    {
        std::string text = translated(translate_, "NotHWCFile");
        if (!detail.empty())
            text += "\n" + detail;
        return text;
    }

    // `item` says which entry of the file ("Shape 4 (id 17)").
    std::string keyProblem(const std::string& item, const TShapeKeyError& error) const
    {
        const char* key = error.kind == TShapeKeyError::Kind::Missing ? "ProjectKeyMissing" : "ProjectValueInvalid";
        return notProjectFile(fillInPhrase(translated(translate_, key), {item, "\"" + error.key + "\""}));
    }

    std::string shapeItem(size_t index, const Json* id) const
    {
        const std::optional<int> value = id ? readInt(*id) : std::nullopt;
        return fillInPhrase(translated(translate_, "ProjectShapeItem"),
                            {std::to_string(index + 1), value ? std::to_string(*value) : std::string("?")});
    }

    std::string repeatedKey(const std::string& key) const { return repeatedKeyMessage(key, translate_); }

    std::string layerItem(size_t index) const
    {
        return fillInPhrase(translated(translate_, "ProjectLayerItem"), {std::to_string(index + 1)});
    }

    std::string printPageItem(size_t index) const
    {
        return fillInPhrase(translated(translate_, "ProjectPrintPageItem"), {std::to_string(index + 1)});
    }

private:
    const TTranslate& translate_;
};

// The controller's phrases, with the built-in English ones where its language lacks them.
TTranslate translatorOf(const TDocumentController& doc)
{
    return [&doc](std::string_view key) {
        return doc.FMultiLang ? doc.FMultiLang->getTranslation(doc.FLangID, key) : std::string();
    };
}

// --- reading the parts ---

bool validStoredId(int id)
{
    return id <= kMaxStoredId;
}

std::optional<TShapeKeyError> readLayer(const Json& jo, TProjectLayer& layer)
{
    using Kind = TShapeKeyError::Kind;
    if (!jo.is_object())
        return TShapeKeyError{Kind::Invalid, "layers"};
    const Json* id = findMember(jo, "id");
    if (!id)
        return TShapeKeyError{Kind::Missing, "id"};
    const std::optional<int> idValue = readInt(*id);
    // Negative ids mean "make one up" to the layer table; a file must name its layers.
    if (!idValue || *idValue < 0)
        return TShapeKeyError{Kind::Invalid, "id"};
    layer.id = *idValue;
    if (const Json* chk = findMember(jo, "chk")) {
        const auto visible = readBool(*chk);
        if (!visible)
            return TShapeKeyError{Kind::Invalid, "chk"};
        layer.visible = *visible;
    }
    if (const Json* nam = findMember(jo, "nam")) {
        if (!nam->is_string())
            return TShapeKeyError{Kind::Invalid, "nam"};
        layer.name = nam->get<std::string>();
    }
    if (const Json* indp = findMember(jo, "indp")) {
        const auto independent = readBool(*indp);
        if (!independent)
            return TShapeKeyError{Kind::Invalid, "indp"};
        layer.independent = *independent;
    }
    return std::nullopt;
}

std::optional<TShapeKeyError> readPrintPage(const Json& jo, TPrintPage& page)
{
    using Kind = TShapeKeyError::Kind;
    if (!jo.is_object())
        return TShapeKeyError{Kind::Invalid, "printareas"};
    if (const Json* offset = findMember(jo, "offset")) {
        const auto value = readPoint(*offset);
        if (!value)
            return TShapeKeyError{Kind::Invalid, "offset"};
        page.offset = *value;
    }
    if (const Json* target = findMember(jo, "target")) {
        const auto value = readBool(*target);
        if (!value)
            return TShapeKeyError{Kind::Invalid, "target"};
        page.target = *value;
    }
    if (const Json* scalePos = findMember(jo, "scalepos")) {
        const auto value = readInt(*scalePos);
        if (!value)
            return TShapeKeyError{Kind::Invalid, "scalepos"};
        page.scalePos = *value;
    }
    return std::nullopt;
}

// Holes of one iron are many; they share the iron found for the first of them. An iron the
// library lacks is listed in `missing` once, when it is first met.
class IronResolver {
public:
    IronResolver(const TPrickingIronGroups* groups, std::vector<TStoredIron>& missing)
        : groups_(groups), missing_(missing)
    {
    }

    std::shared_ptr<TPrickingIron> resolve(const TStoredIron& stored)
    {
        const auto key = std::make_pair(stored.bladeType, stored.pitch);
        const auto found = cache_.find(key);
        if (found != cache_.end())
            return found->second;
        static const TPrickingIronGroups kNoGroups;
        const TPrickingIronGroups& groups = groups_ ? *groups_ : kNoGroups;
        auto iron = resolveHoleIron(groups, stored.bladeType, stored.pitch, THoleIronSource::ProjectFile);
        if (std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g->FPrickingIron == iron; }))
            missing_.push_back(stored);
        cache_.emplace(key, iron);
        return iron;
    }

private:
    const TPrickingIronGroups* groups_;
    std::vector<TStoredIron>& missing_;
    std::map<std::pair<std::string, float>, std::shared_ptr<TPrickingIron>> cache_;
};

bool zeroLengthLine(const THW_Path& s)
{
    return s.FShapeType == TShapeKind::Line && roundEqual(s.FStartPt, s.FEndPt);
}

// Curves are stored flattened at 0.3 mm: an ellipse of absurd size (a damaged or hostile file)
// would become millions of points and stall the intersection search. Such an ellipse stays as
// the file holds it.
constexpr double kMaxConvertedEllipseRadius = 5000;

bool convertibleEllipse(const THW_Path& s)
{
    if (s.FShapeType != TShapeKind::Ellipse || !(std::fabs(double(s.FWidth) - s.FHeight) > kCircleRadiusTolerance))
        return false;
    const double rx = std::fabs(double(s.FWidth)) / 2;
    const double ry = std::fabs(double(s.FHeight)) / 2;
    return rx <= kMaxConvertedEllipseRadius && ry <= kMaxConvertedEllipseRadius &&
           std::fabs(s.FCenter.x) <= 1e7 && std::fabs(s.FCenter.y) <= 1e7;
}

// Lines come back at 4 decimals so that lines drawn onto each other's ends still meet after
// the round trip through the file.
void normaliseLine(THW_Path& s)
{
    const TPointF center = roundPointTo4(s.FCenter);
    s.drawLinePath(roundPointTo4(s.FStartPt), roundPointTo4(s.FEndPt));
    s.FCenter = center;
}

}  // namespace

// --- saving ---

Json projectToJson(const TShapeList& doc, const std::vector<Json>& backdrops)
{
    Json root = Json::object();
    Json meta = Json::object();
    meta["file_type"] = kProgramName;
    meta["version"] = kProgramVersion;
    root["meta"] = std::move(meta);

    Json layers = Json::array();
    for (int id : doc.FLayers) {
        Json layer = Json::object();
        layer["id"] = id;
        layer["chk"] = boolString(doc.layerVisible(id));
        layer["nam"] = doc.LayerName(id);
        layer["indp"] = boolString(doc.IsIndependentLayer(id));
        layers.push_back(std::move(layer));
    }
    root["layers"] = std::move(layers);

    Json shapes = Json::array();
    shapes.get_ref<Json::array_t&>().reserve(static_cast<size_t>(doc.Count()));
    for (const auto& shape : doc)
        shapes.push_back(toJson(*shape));
    root["shapes"] = std::move(shapes);

    root["backdrops"] = Json(Json::array_t(backdrops.begin(), backdrops.end()));

    Json pages = Json::array();
    const size_t pageCount = std::min({doc.FPrintOffset.size(), doc.FPrintTarget.size(), doc.FPrintScalePos.size()});
    for (size_t i = 0; i < pageCount; ++i) {
        Json page = Json::object();
        page["offset"] = pointArray(doc.FPrintOffset[i] * kPrintOffsetPixelsPerMm);
        page["target"] = static_cast<bool>(doc.FPrintTarget[i]);
        page["scalepos"] = doc.FPrintScalePos[i];
        pages.push_back(std::move(page));
    }
    root["printareas"] = std::move(pages);
    return root;
}

namespace {

// Room for the whole text, so that it is never copied while it grows: a shape object is about
// a kilobyte besides its outline and texts. Pages reserved but never written cost nothing, so
// the guess is generous.
std::size_t expectedTextSize(const TShapeList& doc)
{
    std::size_t size = 4096;
    for (const auto& shape : doc)
        size += 2048 + 40 * static_cast<std::size_t>(shape->FData.Count()) + 6 * shape->FText.size() +
                6 * shape->FName.size() + 6 * shape->FFontFamily.size();
    return size;
}

}  // namespace

// The text of projectToJson, written as it goes instead of built as a document first.
std::string projectFileBytes(const TShapeList& doc, const std::vector<Json>& backdrops)
{
    TJsonTextWriter out(expectedTextSize(doc));
    out.raw(kUtf8ByteOrderMark);
    out.beginObject();
    out.key("meta");
    out.beginObject();
    out.key("file_type");
    out.string(kProgramName);
    out.key("version");
    out.string(kProgramVersion);
    out.endObject();

    out.key("layers");
    out.beginArray();
    for (int id : doc.FLayers) {
        out.beginObject();
        out.key("id");
        out.integer(id);
        out.key("chk");
        out.string(formatBool(doc.layerVisible(id)));
        out.key("nam");
        out.string(doc.LayerName(id));
        out.key("indp");
        out.string(formatBool(doc.IsIndependentLayer(id)));
        out.endObject();
    }
    out.endArray();

    out.key("shapes");
    out.beginArray();
    TShapeTextWriter shapes(out);
    for (const auto& shape : doc)
        shapes.write(*shape);
    out.endArray();

    out.key("backdrops");
    out.beginArray();
    for (const Json& backdrop : backdrops)
        out.value(backdrop);
    out.endArray();

    out.key("printareas");
    out.beginArray();
    const size_t pageCount = std::min({doc.FPrintOffset.size(), doc.FPrintTarget.size(), doc.FPrintScalePos.size()});
    for (size_t i = 0; i < pageCount; ++i) {
        const TPointF offset = doc.FPrintOffset[i] * kPrintOffsetPixelsPerMm;
        out.beginObject();
        out.key("offset");
        out.beginArray();
        out.number(static_cast<double>(offset.x));
        out.number(static_cast<double>(offset.y));
        out.endArray();
        out.key("target");
        out.boolean(static_cast<bool>(doc.FPrintTarget[i]));
        out.key("scalepos");
        out.integer(doc.FPrintScalePos[i]);
        out.endObject();
    }
    out.endArray();
    out.endObject();
    out.raw("\r\n");
    return out.take();
}

Status writeProjectFile(const TShapeList& doc, const std::vector<Json>& backdrops, const std::filesystem::path& file)
{
    std::string bytes;
    try {
        bytes = projectFileBytes(doc, backdrops);
    } catch (const std::exception& e) {
        return Failure{fillInPhrase(builtInEnglish("CannotWriteFile"), {file.string(), e.what()})};
    }
    return writeFileAtomically(file, bytes);
}

Status saveProject(TShapeList& doc, const std::vector<Json>& backdrops, const std::filesystem::path& file)
{
    Status status = writeProjectFile(doc, backdrops, file);
    if (!status)
        return status;
    doc.FIsChanged = false;
    doc.FLastSavedTime = std::chrono::system_clock::now();
    return status;
}

std::string savedStatusText(const std::filesystem::path& file)
{
    return "Saved " + file.filename().string();
}

// --- reading ---

namespace {

// The per-shape steps of loading, run on each shape object as soon as the parser has it.
class ShapeCollector {
public:
    ShapeCollector(const TProjectReadOptions& options, const Messages& messages, TProjectContent& content)
        : options_(options), messages_(messages), content_(content), irons_(options.irons, content.missingIrons)
    {
    }

    // False with `error` set when the shape object cannot be read.
    bool add(size_t index, const TShapeMembers& members, std::string& error)
    {
        const auto fail = [&](const TShapeKeyError& problem) {
            error = messages_.keyProblem(messages_.shapeItem(index, members.find("id")), problem);
            return false;
        };
        TShapeKeyError problem;
        std::optional<TStoredIron> stored;
        if (!readStoredIron(members, stored, &problem))
            return fail(problem);
        auto shape = newShape();
        if (!loadJson(*shape, members, nullptr, &problem))
            return fail(problem);
        if (const char* key = invalidStoredId(*shape))
            return fail({TShapeKeyError::Kind::Invalid, key});
        accept(std::move(shape), stored);
        return true;
    }

    // The same for a shape the quick reader filled; false when its ids are out of range.
    bool addRead(TQuickShape read)
    {
        if (invalidStoredId(*read.shape))
            return false;
        accept(std::move(read.shape), read.iron);
        return true;
    }

    std::unique_ptr<THW_Path> newShape() const
    {
        return std::make_unique<THW_Path>(-1, options_.color, options_.thickness, options_.dash, -1);
    }

    std::string notAnObject(size_t index) const
    {
        return messages_.keyProblem(messages_.shapeItem(index, nullptr), {TShapeKeyError::Kind::Invalid, "shapes"});
    }

private:
    static const char* invalidStoredId(const THW_Path& shape)
    {
        for (const auto& [key, value] : {std::pair{"id", shape.FID}, std::pair{"gid", shape.FGroupID},
                                         std::pair{"manid", shape.FMandalaID}})
            if (!validStoredId(value))
                return key;
        return nullptr;
    }

    // What loading does with every shape once it is read.
    void accept(std::unique_ptr<THW_Path> shape, const std::optional<TStoredIron>& stored)
    {
        shape->FPrickingIron = stored ? irons_.resolve(*stored) : nullptr;
        if (shape->FPaletteIndex == -1 && options_.palletIndexOf)
            shape->FPaletteIndex = options_.palletIndexOf(*shape);
        if (shape->FShapeType == TShapeKind::Hole)
            shape->FPaletteIndex = kHolePaletteIndex;

        const bool renumber = shape->FID < 0 || !ids_.insert(shape->FID).second;

        if (zeroLengthLine(*shape))
            return;
        if (convertibleEllipse(*shape)) {
            // On the ellipse's own layer and in its group: the file put it there.
            for (auto& curve : makeEllipseBeziers(shape->FCenter, shape->FWidth / 2, shape->FHeight / 2,
                                                  shape->FPaletteIndex, shape->FColor, shape->FThickness,
                                                  shape->FDash)) {
                curve->FLayerID = shape->FLayerID;
                curve->FGroupID = shape->FGroupID;
                curve->FSelected = shape->FSelected;
                content_.renumber.push_back(curve.get());
                content_.shapes.push_back(std::move(curve));
            }
            return;
        }
        if (shape->FShapeType == TShapeKind::Line)
            normaliseLine(*shape);
        if (renumber)
            content_.renumber.push_back(shape.get());
        content_.shapes.push_back(std::move(shape));
    }

    const TProjectReadOptions& options_;
    const Messages& messages_;
    TProjectContent& content_;
    IronResolver irons_;
    std::unordered_set<int> ids_;
};

// Parses a project without building the shape objects: the "shapes" array is handed to the
// collector one object at a time, everything else becomes a JSON value as usual. A project of
// tens of thousands of shapes would otherwise spend most of its loading time building (and
// searching) objects that are read once and thrown away.
class ProjectParser final : public nlohmann::json_sax<Json> {
public:
    explicit ProjectParser(ShapeCollector& shapes) : shapes_(shapes) {}
    ProjectParser(const ProjectParser&) = delete;
    ProjectParser& operator=(const ProjectParser&) = delete;
    // What is left of a file given up on, perhaps for want of memory, freed without allocating.
    ~ProjectParser() override
    {
        releaseJson(root);
        releaseJson(ignored_);
        members_.clear();
    }

    Json root;
    bool sawShapes = false;
    std::string syntaxError;  // the text was no JSON (or nested too deeply)
    std::string shapeError;   // a shape object could not be read
    std::optional<std::string> repeatedKey;  // an object held this key twice

    bool null() override { return scalar(nullptr); }
    bool boolean(bool value) override { return scalar(value); }
    bool number_integer(number_integer_t value) override { return scalar(value); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(value); }
    bool number_float(number_float_t value, const string_t&) override { return scalar(value); }
    bool string(string_t& value) override { return scalar(std::move(value)); }
    bool binary(binary_t&) override { return false; }  // not produced by text parsing

    bool start_object(std::size_t) override
    {
        keys_.open();
        return open(true);
    }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override
    {
        keys_.close();
        return close();
    }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        if (inShape_ && level_ == 3) {
            // The shape's own keys are told apart by their slots, others by name.
            shapeKey_ = TShapeMembers::keyIndex(name);
            if (shapeKey_ >= 0 ? members_.get(shapeKey_) != nullptr : !keys_.add(name))
                return refuseRepeated(name);
            return true;
        }
        if (!keys_.add(name))
            return refuseRepeated(name);
        Json& object = *dom_.back();
        if (level_ == 1 && name == "shapes") {
            shapesKeyPending_ = true;
            return true;
        }
        shapesKeyPending_ = false;
        // The key is new to the object: appended without the map's search for it, which made
        // objects of many keys quadratic.
        auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
        members.emplace_back(std::move(name), nullptr);
        member_ = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        std::string_view message(e.what());
        if (message.starts_with("[json.exception.")) {
            const auto end = message.find("] ");
            if (end != std::string_view::npos)
                message.remove_prefix(end + 2);
        }
        syntaxError = message;
        return false;
    }

private:
    bool refuseRepeated(const std::string& name)
    {
        repeatedKey = name;
        return false;
    }

    // Where the next value goes: into the open array or object, or the root.
    Json* place(Json value)
    {
        if (inShape_ && level_ == 3) {
            Json& target = shapeTarget();
            releaseJson(target);  // the last unknown member's value
            target = std::move(value);
            return &target;
        }
        if (dom_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *dom_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    Json& shapeTarget() { return shapeKey_ >= 0 ? members_.slot(shapeKey_) : ignored_; }

    bool scalar(Json value)
    {
        if (inShapes_ && level_ == 2) {
            shapeError = shapes_.notAnObject(shapeIndex_);
            return false;
        }
        if (level_ == 1 && shapesKeyPending_) {
            // "shapes" holding no array: kept, so the check after parsing refuses it.
            shapesKeyPending_ = false;
            member_ = &(*dom_.back())["shapes"];
        }
        place(std::move(value));
        return true;
    }

    bool open(bool object)
    {
        if (level_ >= kMaxJsonDepth) {
            syntaxError = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        if (level_ == 1 && shapesKeyPending_) {
            shapesKeyPending_ = false;
            if (!object) {
                sawShapes = inShapes_ = true;
                ++level_;
                return true;
            }
            member_ = &(*dom_.back())["shapes"];
        }
        if (inShapes_ && level_ == 2) {
            if (!object) {
                shapeError = shapes_.notAnObject(shapeIndex_);
                return false;
            }
            inShape_ = true;
            members_.clear();
            shapeKey_ = -1;
            ++level_;
            return true;
        }
        dom_.push_back(place(object ? Json::object() : Json::array()));
        ++level_;
        return true;
    }

    bool close()
    {
        --level_;
        if (inShape_ && level_ == 2) {
            inShape_ = false;
            if (!shapes_.add(shapeIndex_, members_, shapeError))
                return false;
            ++shapeIndex_;
            return true;
        }
        if (inShapes_ && level_ == 1) {
            inShapes_ = false;
            return true;
        }
        dom_.pop_back();
        return true;
    }

    ShapeCollector& shapes_;
    std::vector<Json*> dom_;  // the open arrays and objects being built
    Json* member_ = nullptr;  // the value of the key just read
    int level_ = 0;           // open arrays and objects, streamed ones included
    bool shapesKeyPending_ = false;
    bool inShapes_ = false;
    bool inShape_ = false;
    size_t shapeIndex_ = 0;
    int shapeKey_ = -1;
    TShapeMembers members_;
    Json ignored_;
    TOpenJsonObjects keys_;
};

}  // namespace

namespace {

// The careful reader: the whole text through the JSON library, every problem named.
bool readCarefully(std::string_view bytes, const Messages& messages, ShapeCollector& collector, Json& root,
                   std::string& error)
{
    auto text = decodeFileText(bytes);
    if (!text) {
        error = messages.notProjectFile(text.error());
        return false;
    }
    ProjectParser parser(collector);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(*text, &parser);
    } catch (const std::bad_alloc&) {
        throw;  // not the file's fault: refused as such by the caller
    } catch (const std::exception& e) {
        parser.syntaxError = e.what();
    }
    if (!parsed) {
        if (parser.repeatedKey)
            error = messages.notProjectFile(messages.repeatedKey(*parser.repeatedKey));
        else
            error = !parser.shapeError.empty() ? parser.shapeError : messages.notProjectFile(parser.syntaxError);
        return false;
    }
    if (!parser.root.is_object() || !parser.sawShapes) {
        error = messages.notProjectFile();
        return false;
    }
    root = std::move(parser.root);
    return true;
}

// The bytes of a project, for the careful reader.
using TWholeProject = std::function<Result<std::string_view>()>;

Result<TProjectContent> readProjectFrom(const TProjectOpener& source, const TWholeProject& whole,
                                        const TProjectReadOptions& options)
{
    const Messages messages(options.translate);
    TProjectContent content;
    std::optional<Json> quick;
    if (options.quickReader) {
        ShapeCollector collector(options, messages, content);
        quick = readProjectQuickly(
            source, [&] { return collector.newShape(); },
            [&](std::size_t, TQuickShape shape) { return collector.addRead(std::move(shape)); });
    }
    Json root;
    if (quick) {
        root = std::move(*quick);
    } else {
        content = {};
        const auto bytes = whole();
        if (!bytes)
            return Failure{bytes.error()};
        ShapeCollector collector(options, messages, content);
        std::string error;
        if (!readCarefully(*bytes, messages, collector, root, error))
            return Failure{error};
    }

    if (const Json* layers = findMember(root, "layers")) {
        if (!layers->is_array())
            return Failure{messages.notProjectFile()};
        for (size_t i = 0; i < layers->size(); ++i) {
            TProjectLayer layer;
            if (auto error = readLayer((*layers)[i], layer))
                return Failure{messages.keyProblem(messages.layerItem(i), *error)};
            content.layers.push_back(std::move(layer));
        }
    }

    if (const Json* backdrops = findMember(root, "backdrops"); backdrops && backdrops->is_array())
        content.backdrops.assign(backdrops->begin(), backdrops->end());

    if (const Json* pages = findMember(root, "printareas"); pages && pages->is_array()) {
        std::vector<TPrintPage> list;
        for (size_t i = 0; i < pages->size(); ++i) {
            TPrintPage page;
            if (auto error = readPrintPage((*pages)[i], page))
                return Failure{messages.keyProblem(messages.printPageItem(i), *error)};
            list.push_back(page);
        }
        content.printPages = std::move(list);
    }
    return content;
}

}  // namespace

Result<TProjectContent> readProject(std::string_view bytes, const TProjectReadOptions& options)
{
    return readProjectFrom(bytesOf(bytes), [bytes]() -> Result<std::string_view> { return bytes; }, options);
}

void repairHoleLinks(TShapeList& shapes)
{
    // Ids run from 1 without many gaps: a table by id, the first shape of an id winning as
    // in a map that keeps the first entry.
    const auto count = static_cast<std::size_t>(shapes.Count());
    std::vector<THW_Path*> byId(count + 1, nullptr);
    std::unordered_map<int, THW_Path*> others;
    for (const auto& s : shapes) {
        if (s->FID >= 0 && static_cast<std::size_t>(s->FID) <= count) {
            if (!byId[static_cast<std::size_t>(s->FID)])
                byId[static_cast<std::size_t>(s->FID)] = s.get();
        } else {
            others.emplace(s->FID, s.get());
        }
    }
    const auto shapeWithId = [&](int id) -> THW_Path* {
        if (id >= 0 && static_cast<std::size_t>(id) <= count)
            return byId[static_cast<std::size_t>(id)];
        const auto found = others.find(id);
        return found == others.end() ? nullptr : found->second;
    };
    for (const auto& s : shapes) {
        if (s->FShapeType != TShapeKind::Hole)
            continue;
        THW_Path* previous = shapeWithId(s->FPrevStitchID);
        // A hole that names itself would make the sewing order go round in circles.
        if (!previous || previous == s.get()) {
            s->FPrevStitchID = -1;
            continue;
        }
        previous->FNextStitchID = s->FID;
    }
}

void installProject(TDocumentController& doc, TProjectContent content)
{
    doc.clearAll();
    TShapeList& list = *doc.PathList;
    for (int id : std::vector<int>(list.FLayers))
        list.deleteLayer(id);
    for (const TProjectLayer& layer : content.layers) {
        list.addLayer(layer.id, layer.name ? *layer.name : list.defaultLayerName(layer.id), layer.visible);
        if (layer.independent)
            list.setIndependentLayer(layer.id, *layer.independent);
    }
    if (list.FLayers.empty())
        list.addLayer(-1, "", true);

    list.reserve(list.Count() + static_cast<int>(content.shapes.size()));
    for (auto& shape : content.shapes) {
        const int layer = shape->FLayerID;
        list.add(std::move(shape), layer);
    }
    // All at once through the spatial index: shape by shape, every addition would look over
    // the whole list again.
    doc.FIntersections.recomputeAll(list);

    doc.setIdCounterFromDocument();
    for (THW_Path* s : content.renumber)
        s->updateId(doc.newId());

    if (content.printPages) {
        list.FPrintOffset.clear();
        list.FPrintTarget.clear();
        list.FPrintScalePos.clear();
        for (const TPrintPage& page : *content.printPages) {
            list.FPrintOffset.push_back(page.offset / kPrintOffsetPixelsPerMm);
            list.FPrintTarget.push_back(page.target);
            list.FPrintScalePos.push_back(page.scalePos);
        }
        if (list.FPrintOffset.empty())
            list.clearPrintPagesInfo();
    }

    repairHoleLinks(list);
    list.restoreLayers();
    doc.FActiveLayer = doc.FOldActiveLayer = list.FLayers.front();
    doc.FGroupBoundary.clear();
    doc.rebuildLayerPanel();
    list.FIsChanged = false;
    list.FLastChangeTime = {};
    list.FLastSavedTime = {};
}

std::optional<TDuplicatesFound> findDuplicatesAfterLoad(const TDocumentController& doc)
{
    const int count = countDuplicateUnits(findDuplicateShapes(*doc.PathList));
    if (count == 0)
        return std::nullopt;
    const TTranslate translate = translatorOf(doc);
    return TDuplicatesFound{count, translated(translate, "DuplicatesOnLoad") + " " + std::to_string(count) + "\n" +
                                       translated(translate, "DeleteDuplicatesQuestion")};
}

std::optional<std::string> missingIronsReport(const TDocumentController& doc, const std::vector<TStoredIron>& irons)
{
    if (irons.empty())
        return std::nullopt;
    std::string names;
    for (const TStoredIron& iron : irons) {
        if (!names.empty())
            names += ", ";
        names += storedIronName(iron.bladeType, iron.pitch, doc.FLangID);
    }
    return fillInPhrase(translated(translatorOf(doc), "IronsNotInLibrary"), {names});
}

TDuplicatesDeleted deleteDuplicatesAfterLoad(TDocumentController& doc)
{
    TDuplicatesDeleted result;
    const std::vector<THW_Path*> duplicates = findDuplicateShapes(*doc.PathList);
    result.count = countDuplicateUnits(duplicates);
    if (result.count == 0)
        return result;

    // A mandala is one piece: a duplicated member takes its whole mandala with it.
    std::set<int> mandalas;
    std::unordered_set<const THW_Path*> doomed;
    for (const THW_Path* s : duplicates) {
        doomed.insert(s);
        if (s->FMandalaID != 0)
            mandalas.insert(s->FMandalaID);
    }
    for (const auto& s : *doc.PathList)
        if (s->FMandalaID != 0 && mandalas.count(s->FMandalaID) != 0)
            doomed.insert(s.get());
    for (const THW_Path* s : doomed)
        doc.FIntersections.removeIntersectionsOf(s);
    doc.PathList->removeWhere([&](const THW_Path& s) { return doomed.count(&s) != 0; });
    doc.FGroupBoundary.clear();
    if (doc.onRepaint)
        doc.onRepaint();
    if (doc.onCommit)
        doc.onCommit();
    result.report = translated(translatorOf(doc), "duplicates_deleted") + " " + std::to_string(result.count);
    return result;
}

Result<TLoadedProject> loadDocument(TDocumentController& doc, const std::filesystem::path& file,
                                    const TProjectLoadOptions& options)
{
    TProjectReadOptions readOptions = options;
    if (!readOptions.translate)
        readOptions.translate = translatorOf(doc);

    // Read a chunk at a time; only the careful reader, for a file out of the ordinary, holds
    // all of it.
    const TProjectOpener chunks = [&file]() -> TProjectBytes {
        const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const std::shared_ptr<int> fd(new int(opened), [](int* f) {
            if (*f >= 0)
                ::close(*f);
            delete f;
        });
        return [fd](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            for (;;) {
                const ssize_t n = *fd < 0 ? -1 : ::read(*fd, buffer, size);
                if (n >= 0)
                    return static_cast<std::size_t>(n);
                if (errno != EINTR)
                    return std::nullopt;
            }
        };
    };
    std::string bytes;
    const TWholeProject whole = [&]() -> Result<std::string_view> {
        auto read = readWholeFile(file);
        if (!read)
            return Failure{read.error()};
        bytes = std::move(*read);
        return std::string_view(bytes);
    };
    // A file that asks for more memory than there is (a string of gigabytes, a path of millions
    // of points) is refused like any other unreadable file.
    auto content = guardedRead(file, readOptions.translate, [&] { return readProjectFrom(chunks, whole, readOptions); });
    if (!content)
        return Failure{content.error()};

    TLoadedProject loaded;
    loaded.backdrops = std::move(content->backdrops);
    loaded.missingIrons = std::move(content->missingIrons);
    if (options.onReset)
        options.onReset();
    installProject(doc, std::move(*content));
    if (options.onLoaded)
        options.onLoaded();
    return loaded;
}

}  // namespace hw
