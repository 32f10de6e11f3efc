#include "shell/resources.h"

#include <QtGlobal>

void initResources()
{
    // The tree lives in a static library: an explicit call keeps its registration linked in.
    Q_INIT_RESOURCE(skin);
}
