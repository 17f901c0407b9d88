# Writes OUTPUT, a source file defining app::BUILD_COMMIT as the source tree's commit ("unknown" outside a
# git checkout), run at every build. The file is rewritten only when the commit changed, so that a build
# with nothing new compiles nothing, and a new commit compiles this one line and links.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "#include \"app/BuildCommit.h\"\nconst char* const app::BUILD_COMMIT = \"${commit}\";\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
