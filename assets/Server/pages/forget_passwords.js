// A browser keeps a page that is left in its back/forward cache as it was, with what was typed into it, and shows it
// again on Back: the password just set must be gone by then, for whoever uses the browser next.
(function () {
    function forget() {
        document.querySelectorAll("input[type=password]").forEach(function (field) { field.value = ""; });
    }
    // Once the form has been sent, which has read the fields already, and for a page restored all the same.
    addEventListener("pagehide", forget);
    addEventListener("pageshow", function (event) { if (event.persisted) forget(); });
})();
