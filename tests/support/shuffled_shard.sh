#!/bin/sh
# Runs a test executable in shuffled order, whole or one of N shards picked anew each run. gtest
# prints the shard and the seed; GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX and --gtest_random_seed
# repeat a run.
exe=$1
shards=$2
if [ "$shards" -gt 1 ]; then
    GTEST_TOTAL_SHARDS=$shards
    GTEST_SHARD_INDEX=$(($(date +%s) % shards))
    export GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX
fi
exec "$exe" --gtest_shuffle
