# A program of one's own in the page: the editor (CodeMirror, bundled into
# vendor/editor.mjs), the compiler (@yowasp/clang, staged in parts in
# vendor/clang/), the two frame packages it compiles against
# (own/frame-shipped.bin, own/frame-explain.bin) and the licences of what
# the page serves for it. Nothing here loads before Edit is pressed.
function(conframe_own_program_page)
  set(npm_dir ${CMAKE_BINARY_DIR}/npm)
  set(page_dir ${CMAKE_BINARY_DIR}/web-staged)
  set(here ${PROJECT_SOURCE_DIR}/web)
  find_program(CONFRAME_NODE node REQUIRED)
  set(tools ${npm_dir}/tools/frame-package.mjs ${npm_dir}/tools/stage-compiler.mjs ${npm_dir}/tools/editor-entry.mjs
    ${npm_dir}/tools/build-with-packages.mjs ${npm_dir}/compile-core.mjs)
  add_custom_command(OUTPUT ${tools}
    COMMAND ${CMAKE_COMMAND} -E copy ${here}/tools/frame-package.mjs ${here}/tools/stage-compiler.mjs
      ${here}/tools/editor-entry.mjs ${here}/tools/build-with-packages.mjs ${npm_dir}/tools
    COMMAND ${CMAKE_COMMAND} -E copy ${here}/compile-core.mjs ${npm_dir}
    DEPENDS ${here}/tools/frame-package.mjs ${here}/tools/stage-compiler.mjs ${here}/tools/editor-entry.mjs
      ${here}/tools/build-with-packages.mjs ${here}/compile-core.mjs web_npm VERBATIM)

  add_custom_command(OUTPUT ${page_dir}/vendor/editor.mjs
    COMMAND ${npm_dir}/node_modules/.bin/esbuild tools/editor-entry.mjs --bundle --format=esm --minify
      --log-level=warning --outfile=${page_dir}/vendor/editor.mjs
    DEPENDS ${tools} web_npm WORKING_DIRECTORY ${npm_dir} COMMENT "Bundling the page's editor" VERBATIM)

  set(clang ${npm_dir}/node_modules/@yowasp/clang/gen)
  add_custom_command(OUTPUT ${page_dir}/vendor/clang/parts.mjs
    COMMAND ${CONFRAME_NODE} tools/stage-compiler.mjs ${clang} ${page_dir}/vendor/clang
    DEPENDS ${tools} web_npm WORKING_DIRECTORY ${npm_dir} COMMENT "Staging the page's compiler in parts" VERBATIM)

  # Each package takes its headers, definitions and archives from the
  # targets, and the options a program is compiled and linked with.
  set(options -std=c++20 ${CMAKE_CXX_FLAGS} $<TARGET_PROPERTY:conframe_wasi,INTERFACE_COMPILE_OPTIONS>
    -Oz -Wall -Wextra -Wpedantic -D_LIBCPP_REMOVE_TRANSITIVE_INCLUDES)
  string(REPLACE " " ";" options "${options}")
  set(link_options $<TARGET_PROPERTY:conframe_wasi,INTERFACE_LINK_OPTIONS>)
  set(rest $<TARGET_FILE:conframe> $<TARGET_FILE:conframe_freestanding>)
  set(frames shipped)
  set(shipped_frame conframe)
  set(shipped_whole $<TARGET_FILE:conframe_wasi>)
  if(TARGET conframe_explain)
    list(APPEND frames explain)
    set(explain_frame conframe_explain)
    set(explain_whole $<TARGET_FILE:conframe_explain> $<TARGET_FILE:conframe_wasi>)
  endif()
  set(packages)
  foreach(frame IN LISTS frames)
    set(target ${${frame}_frame})
    set(config ${CMAKE_BINARY_DIR}/own-program/frame-${frame}.json)
    file(GENERATE OUTPUT ${config} CONTENT "{
  \"includes\": \"$<JOIN:$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>,;>\",
  \"defines\": \"$<JOIN:$<TARGET_PROPERTY:${target},INTERFACE_COMPILE_DEFINITIONS>,;>\",
  \"options\": \"$<JOIN:${options},;>\",
  \"link\": \"$<JOIN:${link_options},;>\",
  \"whole\": \"$<JOIN:${${frame}_whole},;>\",
  \"archives\": \"$<JOIN:${rest},;>\"
}
")
    add_custom_command(OUTPUT ${page_dir}/own/frame-${frame}.bin
      COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}/own
      COMMAND ${CONFRAME_NODE} tools/frame-package.mjs ${config} ${page_dir}/own/frame-${frame}.bin
      DEPENDS ${tools} ${config} ${target} conframe conframe_wasi conframe_freestanding web_npm
      WORKING_DIRECTORY ${npm_dir} COMMENT "Packing the ${frame} frame for the page's compiler" VERBATIM)
    list(APPEND packages ${page_dir}/own/frame-${frame}.bin)
  endforeach()

  # The licences, from the packages the page's files come from.
  set(licences ${page_dir}/licenses/llvm.txt ${page_dir}/licenses/wasi-libc.txt
    ${page_dir}/licenses/codemirror.txt)
  add_custom_command(OUTPUT ${licences}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}/licenses
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/llvm-14/copyright ${page_dir}/licenses/llvm.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/wasi-libc/copyright ${page_dir}/licenses/wasi-libc.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/node_modules/codemirror/LICENSE ${page_dir}/licenses/codemirror.txt
    DEPENDS web_npm VERBATIM)
  add_custom_command(OUTPUT ${page_dir}/docs/own-program.md
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/own-program.md ${page_dir}/docs/own-program.md
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/own-program.md VERBATIM)
  list(APPEND licences ${page_dir}/docs/own-program.md)

  add_custom_target(web_own_program DEPENDS ${page_dir}/vendor/editor.mjs ${page_dir}/vendor/clang/parts.mjs
    ${packages} ${licences})
  add_dependencies(web web_own_program)

  # The packages checked: the twelve built with them run as the build's do.
  if(BUILD_TESTING)
    set(own_build ${CMAKE_BINARY_DIR}/own-program/check)
    add_test(NAME web.frame_packages.build
      COMMAND ${CONFRAME_NODE} tools/build-with-packages.mjs ${page_dir} ${PROJECT_SOURCE_DIR} ${own_build} ${CONFRAME_PROGRAMS}
      WORKING_DIRECTORY ${npm_dir})
    set_tests_properties(web.frame_packages.build PROPERTIES LABELS browser FIXTURES_SETUP own_program_build)
    add_test(NAME web.diagnostics COMMAND ${CONFRAME_NODE} --test ${here}/tests/diagnostics.test.mjs)
    set_tests_properties(web.diagnostics PROPERTIES LABELS browser)
    add_test(NAME web.frame_packages COMMAND ${CONFRAME_NODE} --test ${here}/tests/frame-packages.test.mjs)
    set_tests_properties(web.frame_packages PROPERTIES LABELS browser FIXTURES_REQUIRED own_program_build
      ENVIRONMENT "CONFRAME_BUILD=${CMAKE_BINARY_DIR};CONFRAME_OWN_BUILD=${own_build};CONFRAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
