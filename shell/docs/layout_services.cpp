/*
 * Gives the interface's virtual destructor its single definition, out of line.
 */
#include "shell/docs/layout_services.h"

cLayoutServices::~cLayoutServices() = default;
