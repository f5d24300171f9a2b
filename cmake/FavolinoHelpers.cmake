# Shared build settings for every Favolino target.

# Warnings and string hygiene: every literal states its encoding.
function(favolino_target_defaults target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(FAVOLINO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library made of every source file below a folder (its subfolders mirror the subsystem).
function(favolino_add_library target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/(tools|demo)/")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  favolino_target_defaults(${target})
endfunction()

# One Qt Test executable per tst_*.cpp file in a folder, each registered with CTest.
# Extra arguments: LIBS <targets...> LABELS <labels...> ENV <VAR=value...>
function(favolino_add_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${folder}/tst_*.cpp)
  foreach(test_source IN LISTS tests)
    get_filename_component(name ${test_source} NAME_WE)
    add_executable(${name} ${test_source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
      FAVOLINO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      FAVOLINO_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/testdata"
      FAVOLINO_BINARY_DIR="${CMAKE_BINARY_DIR}")
    favolino_target_defaults(${name})
    # A test's own file is a driver: optimising it buys nothing and costs half of an optimised
    # build's time. The code it tests keeps the build's optimisation.
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300
      ENVIRONMENT "${ARG_ENV}")
  endforeach()
endfunction()
