/*
 * Gives each named builder a number counting up from 1, leaving 0 to templates without a
 * definition.
 */
#include "platform/core/Template.h"

namespace {
int nextTemplateId = 1;
}

Template::Template(std::string name, Builder build)
    : def_(std::make_shared<const Def>(Def{nextTemplateId++, std::move(name), std::move(build)})) {}

const std::string& Template::name() const {
    static const std::string none;
    return def_ ? def_->name : none;
}
