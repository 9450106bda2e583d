# A test program's cases run many to a process, in a fixed number of shards
# (GoogleTest's own sharding): starting a sanitizer-built program costs more
# than most cases take. The count is fixed, never the machine's core count,
# so which cases share a process is the same everywhere. A failing shard's
# output names the failed cases ("[  FAILED  ] Suite.Case").
#
# A case that changes what the whole process shares (the environment, the
# working directory, the umask, the application's event loop, a once-only
# start) or is meant to end its process is named in OWN_PROCESS: it runs
# alone, as a test of its own name, and no shard runs it.
#
#   rigmere_add_test_shards(<target> SHARDS <count> TIMEOUT <seconds per shard>
#     [NAME <name of the shards>] [CASES <filter>] [EXCLUDE <filter>...]
#     [OWN_PROCESS <Suite.Case>...]
#     [ENVIRONMENT <VAR=value>...] [ENVIRONMENT_MODIFICATION <VAR=op:value>...])
#
# CASES is the GoogleTest filter of the cases the shards share out (all by
# default); EXCLUDE are filters of cases run elsewhere. Every entry gets the
# ENVIRONMENT and ENVIRONMENT_MODIFICATION given.
function(rigmere_add_test_shards target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS;TIMEOUT;NAME;CASES"
    "EXCLUDE;OWN_PROCESS;ENVIRONMENT;ENVIRONMENT_MODIFICATION")
  if(NOT arg_SHARDS OR NOT arg_TIMEOUT)
    message(FATAL_ERROR "rigmere_add_test_shards(${target}) needs SHARDS and TIMEOUT")
  endif()
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  if(NOT arg_CASES)
    set(arg_CASES "*")
  endif()
  set(filter "${arg_CASES}")
  set(left_out ${arg_EXCLUDE} ${arg_OWN_PROCESS})
  if(left_out)
    list(JOIN left_out ":" left_out)
    string(APPEND filter "-${left_out}")
  endif()
  # A filter that matches nothing (a renamed case, an empty shard) would pass
  # silently; GoogleTest says so in its summary.
  set(nothing_ran "\\[  PASSED  \\] 0 tests")

  math(EXPR last "${arg_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name "${arg_NAME}/shard-${number}-of-${arg_SHARDS}")
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> "--gtest_filter=${filter}")
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${arg_ENVIRONMENT};GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index}"
      ENVIRONMENT_MODIFICATION "${arg_ENVIRONMENT_MODIFICATION}"
      TIMEOUT ${arg_TIMEOUT} FAIL_REGULAR_EXPRESSION "${nothing_ran}" LABELS shard)
  endforeach()

  foreach(case ${arg_OWN_PROCESS})
    add_test(NAME ${case} COMMAND $<TARGET_FILE:${target}> "--gtest_filter=${case}")
    set_tests_properties(${case} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}"
      ENVIRONMENT_MODIFICATION "${arg_ENVIRONMENT_MODIFICATION}"
      FAIL_REGULAR_EXPRESSION "${nothing_ran}" LABELS own-process)
  endforeach()
endfunction()
