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

struct TQuickShape {
    std::unique_ptr<THW_Path> shape;
    std::optional<TStoredIron> iron;  // the "pr" object, when the shape has one
};

// Called for every shape object in file order. False stops the reading: the quick reader then
// gives up.
using TQuickShapeSink = std::function<bool(std::size_t index, TQuickShape shape)>;

// The bytes of a project file, front to back: fills `buffer` with up to `size` bytes and says
// how many, 0 at the end; nothing when they cannot be read.
using TProjectBytes = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;
// Starts the bytes from the beginning; the reader may start twice.
using TProjectOpener = std::function<TProjectBytes()>;
TProjectOpener bytesOf(std::string_view text);

// Reads a project file a few megabytes at a time, so that a big file is never held whole, on two
// threads where the machine has them; `newShape` makes the record each shape object fills (the
// reader's pen; it is called on both threads). Returns the root object without its "shapes"
// (those went to `sink`, in file order, on the calling thread), or nothing when the careful
// reader must take over.
std::optional<Json> readProjectQuickly(const TProjectOpener& open,
                                       const std::function<std::unique_ptr<THW_Path>()>& newShape,
                                       const TQuickShapeSink& sink);

}  // namespace hw
