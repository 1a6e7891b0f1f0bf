// The areas of the server, one source file each. docs/server.md lists their requests.
#pragma once

namespace vintaro::localserver {

class Router;

void AddAnonymousRoutes(Router& router);

void AddAuthRoutes(Router& router);
void AddPasswordResetRoutes(Router& router);
void AddProfileRoutes(Router& router);
void AddSyncRoutes(Router& router);

void AddPageRoutes(Router& router);
void AddSharingRoutes(Router& router);
void AddTutorialRoutes(Router& router);

void AddCompetitionRoutes(Router& router);
void AddOwnerRoutes(Router& router);
void AddPrizeRoutes(Router& router);
void AddTournamentRoutes(Router& router);

}  // namespace vintaro::localserver
