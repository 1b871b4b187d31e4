// Until path following is built: an instance never moves along a path, so no path ends.
#include "Files/Path/Path_Following.h"

bool Path_AdvanceInstance(CInstance*) {
    return false;
}
