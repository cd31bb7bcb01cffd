#include "app/scenes/scene_ids.h"
