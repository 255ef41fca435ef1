#include "engine/document/doc_retrieve_spec.h"

cDocRetrieveSpec::cDocRetrieveSpec(cDbSession* session) : cDbRetrieveSpec(session) {}

cDocRetrieveSpec::~cDocRetrieveSpec() = default;
