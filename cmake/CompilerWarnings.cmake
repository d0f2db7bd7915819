# Every target of ours compiles with the same strict warnings. They are errors only where
# TESSALOON_WERROR asks for it (the test command does), so a build with another compiler or
# another optimisation level than the ones tested still succeeds.
option(TESSALOON_WERROR "Treat compiler warnings as errors" OFF)

function(tessaloon_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
    $<$<BOOL:${TESSALOON_WERROR}>:-Werror>)
endfunction()
