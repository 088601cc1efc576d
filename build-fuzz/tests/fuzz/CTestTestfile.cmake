# CMake generated Testfile for 
# Source directory: /work/wt-hostile/tests/fuzz
# Build directory: /work/wt-hostile/build-fuzz/tests/fuzz
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
