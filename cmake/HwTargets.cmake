# hw_library(<folder-name> [DEPS targets...] [EXCLUDE files...] [SUBFOLDERS folders...])
# One static library per source folder, named hw_<name>, from every .cpp in the folder and in
# the subfolders named.
function(hw_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;SUBFOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_SUBFOLDERS)
    file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  foreach(f IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT sources)
    # A folder that holds only headers so far.
    add_library(hw_${name} INTERFACE)
    target_include_directories(hw_${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(hw_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(hw_${name} STATIC ${sources})
  target_include_directories(hw_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(hw_${name} PUBLIC ${ARG_DEPS})
endfunction()

# hw_test_suite(<folder-name> [DEPS targets...])
# One GoogleTest executable per test folder, from every .cpp in it.
function(hw_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(hw_${name}_tests ${sources})
  target_link_libraries(hw_${name}_tests PRIVATE ${ARG_DEPS} hw_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(hw_${name}_tests PRIVATE
    HW_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    HW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(hw_${name}_tests
    DISCOVERY_TIMEOUT 60
    # One value per property: the discovery writes a list as separate words, and a second
    # variable in ENVIRONMENT would be lost.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# hw_embed_resource(<target> <file> FUNCTION <name> HEADER <include> [DEPENDS ...])
# Compiles the file's bytes into <target> as `std::string_view hw::<name>()`, declared in HEADER,
# so the program needs no resource folder at run time (cmake/EmbedResource.cmake).
function(hw_embed_resource target input)
  cmake_parse_arguments(ARG "" "FUNCTION;HEADER" "DEPENDS" ${ARGN})
  set(output ${PROJECT_BINARY_DIR}/generated/embedded_${ARG_FUNCTION}.cpp)
  file(RELATIVE_PATH shown ${PROJECT_BINARY_DIR} ${input})
  if(shown MATCHES "^\\.\\.")
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${input})
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
            -DFUNCTION=${ARG_FUNCTION} -DHEADER=${ARG_HEADER}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS ${input} ${ARG_DEPENDS} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    COMMENT "Embedding ${shown}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
