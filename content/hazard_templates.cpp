/*
 * Runs the trap registration, then the boss registration, in one call.
 */
#include "content/hazard_templates.hpp"

#include "content/boss_templates.hpp"
#include "content/trap_templates.hpp"

void HazardTemplates::Register() {
    TrapTemplates::Register();
    BossTemplates::Register();
}
