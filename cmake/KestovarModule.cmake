# kv_module: one engine, game or plug-in module as a static library that is always
# linked whole, so the static initialisers that register its types and its module
# object survive the link.
#
#   kv_module(<Name> [REFLECTED] [PACKAGE </Script/Name>] [DEPS <modules>...] [LIBS <libs>...])
#
# Sources: Private/**/*.cpp (or the folder's own *.cpp when it has no Private/),
# public headers in Public/ (or the folder itself). REFLECTED runs the header tool
# over every header that declares reflected types. Tests/**/*.cpp become
# <Name>Tests; Benchmarks/**/*.cpp become <Name>Benchmarks.
function(kv_module NAME)
  cmake_parse_arguments(M "REFLECTED" "PACKAGE;TEST_LABEL" "DEPS;LIBS;TEST_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(EXISTS ${dir}/Private)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/Private/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/Public/*.h ${dir}/Private/*.h)
    set(public_dir ${dir}/Public)
    set(private_dir ${dir}/Private)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    set(public_dir ${dir})
    set(private_dir ${dir})
  endif()

  add_library(${NAME} STATIC ${sources} ${headers})
  target_include_directories(${NAME} PUBLIC ${public_dir} PRIVATE ${private_dir})
  string(TOUPPER ${NAME} upper)
  target_compile_definitions(${NAME} PUBLIC ${upper}_API=)
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(${NAME} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endforeach()
  if(M_LIBS)
    target_link_libraries(${NAME} PUBLIC ${M_LIBS})
  endif()

  if(M_REFLECTED)
    if(NOT M_PACKAGE)
      set(M_PACKAGE /Script/${NAME})
    endif()
    kv_reflect(${NAME} ${M_PACKAGE} "${headers}")
  endif()

  if(NOT M_TEST_LABEL)
    set(M_TEST_LABEL unit)
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
  if(tests)
    add_executable(${NAME}Tests ${tests})
    target_include_directories(${NAME}Tests PRIVATE ${private_dir} ${dir}/Tests)
    target_link_libraries(${NAME}Tests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>" GTest::gtest GTest::gmock)
    foreach(dep IN LISTS M_TEST_DEPS)
      target_link_libraries(${NAME}Tests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    endforeach()
    if(EXISTS ${dir}/Tests/TestMain.cpp)
    else()
      target_link_libraries(${NAME}Tests PRIVATE GTest::gtest_main)
    endif()
    gtest_discover_tests(${NAME}Tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${M_TEST_LABEL}
                         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endif()

  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${dir}/Benchmarks/*.cpp)
  if(benches AND benchmark_FOUND)
    add_executable(${NAME}Benchmarks ${benches})
    target_link_libraries(${NAME}Benchmarks PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>" benchmark::benchmark)
  endif()
endfunction()

# kv_reflect: runs the header tool over the headers of a module that declare
# reflected types, and adds the generated sources to it. Generated files live in
# the build tree only.
function(kv_reflect NAME PACKAGE HEADERS)
  set(gen_dir ${CMAKE_BINARY_DIR}/Generated/${NAME})
  set(reflected)
  set(outputs)
  foreach(h IN LISTS HEADERS)
    file(STRINGS ${h} hits REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|DECLARE_DYNAMIC_)")
    if(hits)
      get_filename_component(base ${h} NAME_WE)
      list(APPEND reflected ${h})
      list(APPEND outputs ${gen_dir}/${base}.generated.h ${gen_dir}/${base}.gen.cpp)
    endif()
  endforeach()
  if(NOT reflected)
    return()
  endif()
  list(APPEND outputs ${gen_dir}/${NAME}.init.gen.cpp)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND KestovarHeaderTool --module ${NAME} --package ${PACKAGE} --output ${gen_dir} ${reflected}
    DEPENDS KestovarHeaderTool ${reflected}
    COMMENT "Reflecting ${NAME}"
    VERBATIM)
  list(FILTER outputs INCLUDE REGEX "\\.cpp$")
  target_sources(${NAME} PRIVATE ${outputs})
  target_include_directories(${NAME} PUBLIC ${gen_dir})
endfunction()
