/*
 * Holds only the base's defaulted destructor, compiled once here instead of in each includer.
 */
#include "shell/database_doc_base.h"

cDatabaseDocBase::~cDatabaseDocBase() = default;
