// editor_ui's draw event: the order of its steps and the guards that open them.
#include <gtest/gtest.h>

#include "game/editor/draw/EditorDrawFixture.h"

using namespace wq;

namespace editor_test {
namespace {

using EditorDrawFrame = EditorDrawTest;

TEST_F(EditorDrawFrame, Print) {
    DrawEditor(0);
    for (const auto& l : Lines())
        printf("%s\n", l.c_str());
    printf("errors %zu\n", errors.size());
    for (auto& e : errors)
        printf("E %s\n", e.c_str());
}

}  // namespace
}  // namespace editor_test
