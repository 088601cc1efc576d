/*
 * Runs the registered tests through TestRegistry::Main and returns its status.
 */
#include "TestRegistry.h"

int main(int argc, char** argv) {
    return TestRegistry::Main(argc, argv);
}
