/*
 * Hands a module's instance and a cursor resource number to cCursor, keeping the number for GetId.
 */
#include "platform/ostrel/visual/header_helper.h"

#include "platform/ostrel/resource_module.h"

OSTREL_DEFINE_CLASS(cHeaderHelper, cCursor)

cHeaderHelper::cHeaderHelper(const cResourceModule& module, WORD id)
    : cCursor(module.GetInstance(), MAKEINTRESOURCE(id)), mId(id) {}

cHeaderHelper::~cHeaderHelper() = default;
