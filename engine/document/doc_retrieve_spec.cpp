#include "engine/document/doc_retrieve_spec.h"

cDocRetrieveSpec::cDocRetrieveSpec(cDbSession* session) : mSession(session) {}

cDocRetrieveSpec::~cDocRetrieveSpec() = default;
