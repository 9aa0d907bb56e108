// A look that reaches up into the meters built on it: line 5 leaks; its own part and the pictures
// below it do not.
#include "editor/looks/Colours.h"
#include "editor/pictures/Strip.h"
#include "editor/meters/Bar.h"
