# kv_module: one engine, game or plug-in module as a static library that is always
# linked whole, so the static initialisers that register its types and its module
# object survive the link.
#
#   kv_module(<Name> [REFLECTED] [PACKAGE </Script/Name>] [DEPS <modules>...] [LIBS <libs>...]
#             [TEST_DEPS <modules>...] [TEST_GROUPS <Folder:label>...])
#
# Sources: Private/**/*.cpp (or the folder's own *.cpp when it has no Private/),
# public headers in Public/ (or the folder itself). REFLECTED runs the header tool
# over every header that declares reflected types. Tests/**/*.cpp become
# <Name>Tests; Benchmarks/**/*.cpp become <Name>Benchmarks.
function(kv_module NAME)
  cmake_parse_arguments(M "REFLECTED" "PACKAGE" "DEPS;LIBS;TEST_DEPS;TEST_GROUPS" ${ARGN})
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

  if(NOT sources)
    # A module still being written may have headers only.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${NAME}Placeholder.cpp)
    file(WRITE ${placeholder} "")
    list(APPEND sources ${placeholder})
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

  # Tests/<Group>/ folders named in TEST_GROUPS ("Net:net" puts Tests/Net/ into <Name>NetTests with the
  # CTest label net) get their own binaries; every other test source goes into <Name>Tests, label unit.
  # A Tests/ sub-folder with a CMakeLists.txt of its own builds itself.
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
  # Tests/Support/ holds helpers that every test binary of the module compiles in.
  file(GLOB support CONFIGURE_DEPENDS ${dir}/Tests/Support/*.cpp)
  list(FILTER tests EXCLUDE REGEX "^${dir}/Tests/Support/")
  file(GLOB_RECURSE own_lists ${dir}/Tests/*/CMakeLists.txt)
  foreach(lists IN LISTS own_lists)
    get_filename_component(own_dir ${lists} DIRECTORY)
    list(FILTER tests EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  foreach(group IN LISTS M_TEST_GROUPS)
    string(REPLACE ":" ";" parts ${group})
    list(GET parts 0 folder)
    list(GET parts 1 label)
    set(group_tests ${tests})
    list(FILTER group_tests INCLUDE REGEX "^${dir}/Tests/${folder}/")
    list(FILTER tests EXCLUDE REGEX "^${dir}/Tests/${folder}/")
    if(group_tests)
      kv_test_binary(${NAME}${folder}Tests ${NAME} ${label} "${group_tests};${support}" "${M_TEST_DEPS}")
    endif()
  endforeach()
  if(tests)
    kv_test_binary(${NAME}Tests ${NAME} unit "${tests};${support}" "${M_TEST_DEPS}")
  endif()

  # Fuzz/<Target>.cpp: one libFuzzer target each, built only by a fuzzing build (the asan preset).
  if(KV_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/Fuzz/*.cpp)
    foreach(fuzzer IN LISTS fuzzers)
      get_filename_component(base ${fuzzer} NAME_WE)
      add_executable(${NAME}Fuzz${base} ${fuzzer})
      target_include_directories(${NAME}Fuzz${base} PRIVATE ${private_dir})
      target_link_libraries(${NAME}Fuzz${base} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>")
      target_link_options(${NAME}Fuzz${base} PRIVATE -fsanitize=fuzzer)
    endforeach()
  endif()

  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${dir}/Benchmarks/*.cpp)
  if(benches AND benchmark_FOUND)
    add_executable(${NAME}Benchmarks ${benches})
    target_include_directories(${NAME}Benchmarks PRIVATE ${private_dir})
    target_link_libraries(${NAME}Benchmarks PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}>" benchmark::benchmark)
  endif()
endfunction()

# kv_reflect: runs the header tool over the headers of a module that declare reflected types, and adds the
# generated sources to it. Generated files live in the build tree only, in Generated/<Module>/, which joins the
# module's public include path so that "<Header>.generated.h" resolves for the module and its dependents. The
# .gen.cpp files are sources of the module itself and compile with its include paths; each includes its header
# by the absolute path the tool is given.
#
# Which headers are reflected is decided when CMake configures; a header of the module that declares no
# reflected type makes the configure step re-run when it changes, so adding the first UCLASS to it needs no
# manual step.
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
    else()
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${h})
    endif()
  endforeach()
  list(APPEND outputs ${gen_dir}/${NAME}.init.gen.cpp)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND KestovarHeaderTool --module ${NAME} --package ${PACKAGE} --output ${gen_dir} ${reflected}
    DEPENDS KestovarHeaderTool ${reflected}
    COMMENT "Reflecting ${NAME}"
    VERBATIM)
  set(sources ${outputs})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  target_sources(${NAME} PRIVATE ${sources})
  target_include_directories(${NAME} PUBLIC ${gen_dir})
endfunction()

# kv_test_binary: a GoogleTest binary over one module, its tests discovered into CTest with a label. A test
# folder holding TestMain.cpp brings its own main().
function(kv_test_binary TARGET MODULE LABEL SOURCES DEPS)
  add_executable(${TARGET} ${SOURCES})
  get_target_property(module_dir ${MODULE} SOURCE_DIR)
  target_include_directories(${TARGET} PRIVATE ${module_dir}/Private ${module_dir}/Tests)
  target_link_libraries(${TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${MODULE}>" GTest::gtest GTest::gmock)
  foreach(dep IN LISTS DEPS)
    target_link_libraries(${TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endforeach()
  set(has_main FALSE)
  foreach(src IN LISTS SOURCES)
    if(src MATCHES "/TestMain\\.cpp$")
      set(has_main TRUE)
    endif()
  endforeach()
  if(NOT has_main)
    target_link_libraries(${TARGET} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${TARGET} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${LABEL}
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

# kv_test_types: a library of reflected types that one module's tests build on, made from the calling folder's
# Public/ and Private/. The test binaries that link it also link the module itself whole, so the library takes
# the module's headers but not its archive (linking both would give every module symbol twice).
#
#   kv_test_types(<Name> <Module>)          reflected into the package /Script/<Name>
function(kv_test_types NAME MODULE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Private/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Public/*.h)
  add_library(${NAME} STATIC ${sources} ${headers})
  target_include_directories(${NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Public)
  target_include_directories(${NAME} PUBLIC $<TARGET_PROPERTY:${MODULE},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${NAME} PUBLIC $<TARGET_PROPERTY:${MODULE},INTERFACE_COMPILE_DEFINITIONS>)
  add_dependencies(${NAME} ${MODULE})
  kv_reflect(${NAME} /Script/${NAME} "${headers}")
endfunction()
