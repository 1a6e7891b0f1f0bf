# Writes the build stamp to OUTPUT. The file changes only with the commit, so that a repeated build links nothing anew.

function(ask_git result fallback)
    execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed
                    OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed OR answer STREQUAL "" OR answer STREQUAL "HEAD")
        set(answer ${fallback})
    endif()
    string(REGEX REPLACE "[^A-Za-z0-9._/-]" "_" answer "${answer}")
    set(${result} ${answer} PARENT_SCOPE)
endfunction()

ask_git(branch dev rev-parse --abbrev-ref HEAD)
ask_git(number 0 rev-list --count HEAD)
ask_git(commit unknown rev-parse --short HEAD)
string(TIMESTAMP date "%Y%m%d%H%M%S" UTC)

set(identity "// Generated for ${branch} ${commit}.")
if(EXISTS ${OUTPUT})
    file(STRINGS ${OUTPUT} stamped LIMIT_COUNT 1)
endif()
if(NOT stamped STREQUAL identity)
    file(WRITE ${OUTPUT} "${identity}
#include \"base/build_info.h\"

void vintaro::BuildInfoData::ApplyGeneratedStamp() {
    StampedBranch = \"${branch}\";
    StampedDate = \"${date}\";
    StampedCommitNumber = \"${number}\";
    StampedCommit = \"${commit}\";
}
")
endif()
