"""The network example on a LocalCluster of two worker processes gives, for 10,000 series, the
serial results bit for bit, and its sample check against frecuencias-cli finds them equal."""
import os
import runpy
import types

import frecuencias
import numpy as np
import pytest
from dask.distributed import Client, LocalCluster

from conftest import EXAMPLES, cli_path

# The example is a script, not an installed module: run its file for its functions. They belong to
# no importable module, so Dask sends them to the workers by value.
red_fluvial_dask = types.SimpleNamespace(**runpy.run_path(str(EXAMPLES / "red_fluvial_dask.py")))


@pytest.fixture(scope="module")
def client():
    # The workers are new processes: they find the module as this one does.
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=":0") as cluster:
        with Client(cluster) as connected:
            yield connected


def test_two_workers_give_the_serial_results(client):
    red = red_fluvial_dask.red_sintetica(10_000, 40, bloque=1_000, semilla=5)
    assert red.numblocks == (10, 1)
    on_cluster = red_fluvial_dask.analizar_red(red, metodos=red_fluvial_dask.METODOS).compute()
    assert len(client.nthreads()) == 2

    matrix = red.compute(scheduler="synchronous")
    assert np.isnan(matrix).any(), "the network should hold short records padded with NaN"
    serial = frecuencias.analizar_lote(matrix, hilos=1)
    expected = np.hstack([serial[m] for m in red_fluvial_dask.METODOS] + [serial["estado"][:, None].astype(float)])
    assert on_cluster.shape == (10_000, 37)
    assert on_cluster.tobytes() == expected.tobytes()
    assert np.count_nonzero(serial["estado"] == 0) > 9_900

    sample = np.arange(0, 10_000, 97)
    assert red_fluvial_dask.comprobar_muestra(matrix[sample], on_cluster[sample], cli_path(),
                                              red_fluvial_dask.METODOS) == []


def test_the_sample_check_finds_a_changed_value(client):
    red = red_fluvial_dask.red_sintetica(20, 40, bloque=10, semilla=9)
    results = red_fluvial_dask.analizar_red(red).compute()
    results[3, 4] = np.nextafter(results[3, 4], np.inf)
    differences = red_fluvial_dask.comprobar_muestra(red.compute(), results, cli_path())
    assert len(differences) == 1 and differences[0].startswith("tramo 3, media")


def test_the_network_is_reproducible_and_positive():
    small = red_fluvial_dask.red_sintetica(300, 40, bloque=300, semilla=5).compute(scheduler="synchronous")
    assert small.shape == (300, 40) and np.all(small[~np.isnan(small)] > 0)
    again = red_fluvial_dask.red_sintetica(300, 40, bloque=300, semilla=5).compute(scheduler="synchronous")
    assert small.tobytes() == again.tobytes()
