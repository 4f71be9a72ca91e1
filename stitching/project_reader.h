#pragma once
// The quick way through a project file: simdjson's On-Demand parser reads the shape objects
// straight into records, without building a JSON value for each of them.
//
// It only takes the well-formed files the program writes (and anything equally plain). Whatever
// is out of the ordinary (a syntax error, a value that does not convert, a missing key, a UTF-16
// text, unusual nesting) makes it give up without a word, and the careful reader of
// project_file.cpp reads the file again and says what is wrong. So a file it accepts gives
// exactly what the careful reader would give.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "common/json_file.h"
#include "model/hw_path.h"
#include "stitching/shape_json.h"

namespace hw {

// Bytes a padded buffer must hold beyond the text for the quick reader to use it in place.
std::size_t projectReadPadding();

struct TQuickShape {
    std::unique_ptr<THW_Path> shape;
    std::optional<TStoredIron> iron;  // the "pr" object, when the shape has one
};

// Called for every shape object in file order; `newShape` makes the record to fill (the
// reader's pen). False stops the reading: the quick reader then gives up.
using TQuickShapeSink = std::function<bool(std::size_t index, TQuickShape shape)>;

// Reads `text` (without byte-order mark). `capacity` is the size of the buffer behind it:
// with at least projectReadPadding() bytes beyond the text it is read in place, otherwise
// copied. Returns the root object without its "shapes" (those went to `sink`), or nothing
// when the careful reader must take over.
std::optional<Json> readProjectQuickly(std::string_view text, std::size_t capacity,
                                       const std::function<std::unique_ptr<THW_Path>()>& newShape,
                                       const TQuickShapeSink& sink);

}  // namespace hw
