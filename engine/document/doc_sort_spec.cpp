#include "engine/document/doc_sort_spec.h"

cDocSortSpec::cDocSortSpec(cDbSession* session) : mSession(session) {}

cDocSortSpec::~cDocSortSpec() = default;
