#include "gui/interf/gui_interf_tree.h"

vrk_CGuiInterfTree::~vrk_CGuiInterfTree() = default;
