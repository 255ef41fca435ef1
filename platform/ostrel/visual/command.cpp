/*
 * Holds the class definition and the out-of-line destructor of cCommand.
 */
#include "platform/ostrel/visual/command.h"

OSTREL_DEFINE_CLASS(cCommand, cObject)

cCommand::~cCommand() = default;
