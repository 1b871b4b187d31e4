// Instances following paths (path_start and the path variables), as the step moves them.
#pragma once

class CInstance;

// Moves the instance along its path for one step; true when the path ended in this step.
bool Path_AdvanceInstance(CInstance* instance);
