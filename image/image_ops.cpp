// Operations of the Image record.
#include "image/image.h"
