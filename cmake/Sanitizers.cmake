if(TESSALOON_SANITIZE AND TESSALOON_THREAD_SANITIZE)
  message(FATAL_ERROR "TESSALOON_SANITIZE and TESSALOON_THREAD_SANITIZE cannot be combined")
endif()
if(TESSALOON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # The address sanitizer cannot see an index that stays inside one large object, such as a
  # span over one tileset's slot within the editor state; the library's own checks can.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(TESSALOON_THREAD_SANITIZE)
  # Data races between a save's encoding threads and the rest.
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
if(TESSALOON_SANITIZE OR TESSALOON_THREAD_SANITIZE)
  add_compile_options(-fno-omit-frame-pointer)
  # Unoptimised code makes the tests that read and write whole image folders run for minutes
  # under the sanitizers; -O1 keeps every check and the stack traces readable.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
  # Line tables are all a sanitizer's or a fuzzer's report needs, and they compile in about
  # three quarters of the time full debug information takes.
  add_compile_options(-g1)
endif()
