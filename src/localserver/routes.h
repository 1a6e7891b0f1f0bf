// The areas of the server, one source file each. docs/server.md lists their requests.
#pragma once

namespace vintaro::localserver {

class Router;
struct AccountGuards;

void AddAnonymousRoutes(Router& router);

void AddAuthRoutes(Router& router, AccountGuards& guards);
void AddPasswordResetRoutes(Router& router, AccountGuards& guards);
void AddProfileRoutes(Router& router, AccountGuards& guards);
void AddSyncRoutes(Router& router);

void AddPageRoutes(Router& router);
void AddSharingRoutes(Router& router);
void AddTutorialRoutes(Router& router);

void AddCompetitionRoutes(Router& router);
void AddOwnerRoutes(Router& router);
void AddPrizeRoutes(Router& router);
void AddTournamentRoutes(Router& router);

}  // namespace vintaro::localserver
