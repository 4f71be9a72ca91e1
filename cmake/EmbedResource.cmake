# Turns a resource file into a C++ source that returns its bytes, so the program carries the
# file without depending on where it is installed.
#
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> [-DHEADER=<include>] -P EmbedResource.cmake
#
# The generated source defines `std::string_view hw::<FUNCTION>()`; HEADER, when given, is the
# header that declares it, included so that a signature mismatch fails to compile.
foreach(var INPUT OUTPUT FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedResource.cmake: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")

# Sixteen bytes a line keeps the generated file readable in a diff or a debugger.
set(byte "([0-9a-f][0-9a-f])")
string(REGEX REPLACE "${byte}" "0x\\1," bytes "${hex}")
set(line_pattern "")
foreach(i RANGE 1 16)
  string(APPEND line_pattern "0x[0-9a-f][0-9a-f],")
endforeach()
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")

set(include_line "")
if(DEFINED HEADER AND NOT HEADER STREQUAL "")
  set(include_line "#include \"${HEADER}\"\n")
endif()

get_filename_component(input_name "${INPUT}" NAME)
set(content "// Generated at build time from ${input_name} by cmake/EmbedResource.cmake.
${include_line}
#include <string_view>

namespace hw {

namespace {

// A trailing zero keeps the array non-empty when the resource is.
const unsigned char kData[] = {
    ${bytes}0x00};

}  // namespace

std::string_view ${FUNCTION}()
{
    return {reinterpret_cast<const char*>(kData), ${byte_count}};
}

}  // namespace hw
")

# Rewriting an unchanged file would rebuild its object for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old_content)
  if(old_content STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
