/*
 * Anchors the abstract base with its one out-of-line virtual member, the defaulted destructor.
 */
#include "shell/docs/database_doc_base.h"

cDatabaseDocBase::~cDatabaseDocBase() = default;
