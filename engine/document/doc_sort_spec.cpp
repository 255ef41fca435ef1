#include "engine/document/doc_sort_spec.h"

cDocSortSpec::cDocSortSpec(cDbSession* session) : cDbSortSpec(session) {}

cDocSortSpec::~cDocSortSpec() = default;
