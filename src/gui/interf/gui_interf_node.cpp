#include "comp/comp_obj.h"
