#include "support/ForkedTests.h"

int main(int argc, char** argv) {
    return forked_tests::Main(argc, argv);
}
